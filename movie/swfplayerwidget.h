#pragma once

#include "movie/swfmovie.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <memory>

class SwfPlayer;
class SwfRenderer;

// Plays a parsed movie in a widget: a timer advances the player at the movie's
// frame rate, the frame is painted fitted whole into the widget, and mouse
// presses and releases reach the movie's buttons. Commands the movie sends come
// out as commandRaised(), always from the event loop.
class SwfPlayerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SwfPlayerWidget(QWidget *parent = nullptr);
    ~SwfPlayerWidget() override;

    // Starts the movie from its first frame; with nullptr the widget draws
    // nothing, so what lies behind it shows.
    void setMovie(std::shared_ptr<const SwfMovie> movie);

    void setLoop(bool loop);
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    // A colour shown in place of the movie's own background; invalid: the movie's.
    void setBackgroundOverride(const QColor &color);

    // The timer interval for a frame rate, kept within what a person can watch.
    static int frameInterval(float frameRate);

signals:
    void commandRaised(const QString &command, const QString &args);
    // The movie turned out unplayable while playing; it is dropped, and the
    // widget shows what lies behind it.
    void failed(const QString &reason);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void tick();
    void deliverCommands();
    QPointF toStage(const QPointF &widgetPoint) const;

    std::shared_ptr<const SwfMovie> m_movie;
    std::unique_ptr<SwfPlayer> m_player;
    std::unique_ptr<SwfRenderer> m_renderer;
    QTimer m_timer;
    QColor m_background;
    bool m_loop = true;
    bool m_playing = true;
};
