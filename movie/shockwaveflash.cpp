/*
 * Hosts a movie player as a child widget and keeps the settings given to it. The constructor sets
 * the player up and then goes through setMovie(), where a path is opened, parsed and handed on. A
 * path that yields nothing playable ends in movieFailed, posted to the event loop.
 */
#include "movie/shockwaveflash.h"

#include "movie/swfplayerwidget.h"
#include "movie/swfreader.h"

#include <QFileInfo>
#include <QTimer>

ShockwaveFlash::ShockwaveFlash(QWidget *parent, const Settings &settings)
    : QWidget(parent)
    , m_settings(settings)
    , m_player(new SwfPlayerWidget(this))
{
    m_player->setLoop(m_settings.Loop);
    m_player->setPlaying(m_settings.Play);
    const QColor background(m_settings.BGColor);
    if (!m_settings.BGColor.isEmpty() && background.isValid())
        m_player->setBackgroundOverride(background);
    m_player->setGeometry(rect());
    // Connected before setMovie() below, so that nothing the player raises while it takes the
    // movie is lost.
    connect(m_player, &SwfPlayerWidget::commandRaised, this, &ShockwaveFlash::FSCommand);
    connect(m_player, &SwfPlayerWidget::failed, this, &ShockwaveFlash::movieFailed);
    if (!m_settings.Movie.isEmpty())
        setMovie(m_settings.Movie);
}

ShockwaveFlash::~ShockwaveFlash() = default;

const ShockwaveFlash::Settings &ShockwaveFlash::settings() const
{
    return m_settings;
}

QString ShockwaveFlash::movie() const
{
    return m_settings.Movie;
}

void ShockwaveFlash::setMovie(const QString &path)
{
    m_settings.Movie = path;
    // Paths are built with the original platform's separator.
    QString file = path;
    if (!QFileInfo::exists(file) && file.contains(QLatin1Char('\\')))
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    SwfReader reader;
    std::shared_ptr<const SwfMovie> parsed = file.isEmpty() ? nullptr : reader.readFile(file);
    QString reason = file.isEmpty() ? QStringLiteral("No movie is set") : reader.errorString();
    // A damaged movie would play as a blank or a fragment that never gets to
    // its command: it is refused like a missing one.
    if (parsed && !parsed->isPlayable()) {
        // first() needs a non-empty list, so isPlayable() may be false only when a fault was
        // recorded.
        reason = QStringLiteral("The movie is damaged: %1").arg(parsed->faults.first());
        parsed.reset();
    }
    m_player->setMovie(parsed);
    if (!parsed) {
        // With this as context, the call is dropped if the control is destroyed first. The reason
        // is captured by value, since setMovie() has returned by then.
        QTimer::singleShot(0, this, [this, reason] { emit movieFailed(reason); });
    }
}

void ShockwaveFlash::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_player->setGeometry(rect());
}
