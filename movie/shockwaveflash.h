#pragma once

#include <QString>
#include <QWidget>

class SwfPlayerWidget;

// The sixteen settings a window stores with the movie control, in this order.
struct ShockwaveFlashSettings
{
    QString FlashVars;
    QString Movie;
    QString Src;
    QString WMode = QStringLiteral("Window");
    bool Play = true;
    bool Loop = true;
    QString Quality = QStringLiteral("High");
    QString SAlign;
    bool Menu = true;
    QString Base;
    QString AllowScriptAccess = QStringLiteral("always");
    QString Scale = QStringLiteral("ShowAll");
    bool DeviceFont = false;
    bool EmbedMovie = false;
    QString BGColor;
    QString SWRemote;
};

// The movie control the windows place: it keeps the settings a window stores
// with it, takes the movie path through setMovie() and reports the commands the
// movie sends as FSCommand. Behind it a player widget does the playing. Both
// signals come from the event loop, never from inside setMovie(), so a window
// may set the movie in its load handler and react by showing other windows.
class ShockwaveFlash : public QWidget
{
    Q_OBJECT
public:
    // The sixteen settings a window stores with the control, in this order.
    // (Declared outside the class: a nested struct with member initialisers
    // cannot be the default argument of the constructor below.)
    using Settings = ShockwaveFlashSettings;
    explicit ShockwaveFlash(QWidget *parent = nullptr, const Settings &settings = Settings());
    ~ShockwaveFlash() override;

    const Settings &settings() const;
    void setMovie(const QString &path); // the `Movie` property: opens, parses and starts playing
    QString movie() const;

signals:
    void FSCommand(const QString &command, const QString &args);
    void movieFailed(const QString &reason); // missing file, not an SWF, truncated, ZWS, ...

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Settings m_settings;
    SwfPlayerWidget *m_player = nullptr;
};
