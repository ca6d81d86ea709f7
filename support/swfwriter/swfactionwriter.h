#pragma once

#include "movie/swfcodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Assembles action records for DoAction and button tags. Each call appends one
// action; bytes() ends the list with the End action.
class SwfActionWriter
{
public:
    SwfActionWriter &stop();
    SwfActionWriter &play();
    SwfActionWriter &nextFrame();
    SwfActionWriter &previousFrame();
    SwfActionWriter &gotoFrame(int frame); // 0-based
    SwfActionWriter &gotoLabel(const QString &label);
    SwfActionWriter &getUrl(const QString &url, const QString &target = QString());
    SwfActionWriter &fsCommand(const QString &command, const QString &args = QString());
    SwfActionWriter &constantPool(const QStringList &constants);
    SwfActionWriter &pushString(const QString &s);
    SwfActionWriter &pushConstant(int index);
    SwfActionWriter &pushNumber(double n); // as a double
    SwfActionWriter &pushInteger(qint32 n);
    SwfActionWriter &pushBool(bool b);
    SwfActionWriter &pushNull();
    SwfActionWriter &pushUndefined();
    SwfActionWriter &pushRegister(int reg);
    SwfActionWriter &getUrl2(quint8 flags = 0);
    SwfActionWriter &getVariable();
    SwfActionWriter &setVariable();
    SwfActionWriter &pop();
    SwfActionWriter &add2();
    SwfActionWriter &jump(qint16 offset);
    SwfActionWriter &ifTrue(qint16 offset);
    SwfActionWriter &gotoFrame2(bool play);
    SwfActionWriter &action(SwfAction code, const QByteArray &payload = QByteArray());

    // The list so far with the End action appended.
    QByteArray bytes() const;
    // Without the End action, for measuring jumps.
    qsizetype size() const { return m_code.size(); }

private:
    SwfActionWriter &push(SwfPushType type, const QByteArray &value);

    QByteArray m_code;
};
