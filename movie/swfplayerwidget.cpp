#include "movie/swfplayerwidget.h"

#include "movie/swfplayer.h"
#include "movie/swfrenderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

SwfPlayerWidget::SwfPlayerWidget(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SwfPlayerWidget::tick);
}

// Defined here because the header only forward-declares the classes its unique_ptr members delete.
SwfPlayerWidget::~SwfPlayerWidget() = default;

int SwfPlayerWidget::frameInterval(float frameRate)
{
    // Rate 0 (or garbage) plays at the usual 12 frames a second; real rates are
    // kept between one frame in two seconds and 60 a second.
    if (!(frameRate > 0.01f) || !std::isfinite(frameRate))
        frameRate = 12;
    frameRate = std::clamp(frameRate, 0.5f, 60.0f);
    // Rate 12 gives 83 ms, 100 is clamped to 60 and gives 17 ms, 0.25 is clamped to 0.5 and gives
    // 2000 ms.
    return qRound(1000.0f / frameRate);
}

void SwfPlayerWidget::setMovie(std::shared_ptr<const SwfMovie> movie)
{
    m_timer.stop();
    m_renderer.reset();
    m_player.reset();
    m_movie = std::move(movie);
    // Without a movie nothing is drawn, so the parent's background must be.
    setAttribute(Qt::WA_OpaquePaintEvent, bool(m_movie));
    if (m_movie) {
        m_player = std::make_unique<SwfPlayer>(m_movie);
        m_player->setLoop(m_loop);
        m_renderer = std::make_unique<SwfRenderer>(*m_player);
        m_renderer->setBackgroundOverride(m_background);
        // The first frame comes from the event loop, never from inside this call.
        m_timer.setInterval(frameInterval(m_movie->frameRate));
        QTimer::singleShot(0, this, [this] {
            if (m_player && m_player->ticks() == 0)
                tick();
        });
    }
    update();
}

void SwfPlayerWidget::setLoop(bool loop)
{
    m_loop = loop;
    if (m_player)
        m_player->setLoop(loop);
}

// Before the first frame only the flag is kept; tick() reads it and starts the timer itself.
void SwfPlayerWidget::setPlaying(bool playing)
{
    m_playing = playing;
    if (!playing)
        m_timer.stop();
    else if (m_player && m_player->ticks() > 0)
        m_timer.start();
}

void SwfPlayerWidget::setBackgroundOverride(const QColor &color)
{
    m_background = color;
    if (m_renderer)
        m_renderer->setBackgroundOverride(color);
    update();
}

void SwfPlayerWidget::tick()
{
    if (!m_player)
        return;
    const bool first = m_player->ticks() == 0;
    // A movie that is not playing still shows its first frame and runs its actions.
    if (first || m_playing)
        m_player->advance();
    if (first && m_playing)
        m_timer.start();
    if (isVisible())
        update();
    const QString fault = m_player->fault();
    const QPointer<SwfPlayerWidget> self(this);
    deliverCommands();
    if (self && m_player && !fault.isEmpty()) {
        setMovie(nullptr);
        emit failed(fault);
    }
}

void SwfPlayerWidget::deliverCommands()
{
    if (!m_player)
        return;
    const QList<SwfCommand> commands = m_player->takeCommands();
    // A receiver may close the window and with it this widget, or drop the movie.
    const QPointer<SwfPlayerWidget> self(this);
    for (const SwfCommand &command : commands) {
        emit commandRaised(command.command, command.arguments);
        if (!self || !m_player)
            return;
    }
}

QPointF SwfPlayerWidget::toStage(const QPointF &widgetPoint) const
{
    if (!m_movie)
        return {};
    // Inverts the same fit the renderer paints with. With a frame of 11000 by 8000 twips in an
    // 1100 by 800 widget, the point (550, 400) maps to (5500, 4000) twips and, at 20 twips a
    // pixel, to (275, 200).
    const QTransform stage = SwfRenderer::stageTransform(m_movie->frameRect, QRectF(rect()));
    bool invertible = false;
    const QTransform inverse = stage.inverted(&invertible);
    if (!invertible)
        return QPointF(-1e9, -1e9);
    return (inverse.map(widgetPoint) - m_movie->frameRect.topLeft()) / 20.0;
}

void SwfPlayerWidget::paintEvent(QPaintEvent *)
{
    if (!m_renderer)
        return;
    QPainter painter(this);
    m_renderer->render(&painter, QRectF(rect()));
}

void SwfPlayerWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_player && event->button() == Qt::LeftButton && m_player->mousePress(toStage(event->position()))) {
        update();
        deliverCommands();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SwfPlayerWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_player && event->button() == Qt::LeftButton && m_player->mouseRelease(toStage(event->position()))) {
        update();
        deliverCommands(); // a fault it ran into shows at the next frame
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SwfPlayerWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_player) {
        const bool overButton = m_player->hasButtonAt(toStage(event->position()));
        setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}
