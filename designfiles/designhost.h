#pragma once

#include <QString>

// What a load or a save of a design needs of the window it works for, beside
// its tile store (which announces its own changes to the view): the note, the
// progress caption and the messages to the user.
// The main window provides it; the tests of the file steps use one of their own.
class DesignHost
{
public:
    virtual ~DesignHost() = default;

    virtual QString note() const = 0;
    virtual void setNote(const QString &note) = 0;
    virtual void setProgressCaption(const QString &caption) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void showMessage(const QString &text) = 0;
};
