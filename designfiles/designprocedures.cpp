/*
 * Carries out the save, load and delete commands: each takes the file name from the Files window,
 * checks it, hands the work on and reports failures to the user. The running load is shared
 * through the form's active-load pointer: load() sets it, save() and remove() refuse to work while
 * it is set, and stopLoad() clears it and aborts. The pointer refers to a local of load(), so it
 * must not outlast that call.
 */
#include "designfiles/designprocedures.h"

#include "app/application.h"
#include "app/filereason.h"
#include "app/forms.h"
#include "canvas/form1.h"
#include "canvas/notebox.h"
#include "designfiles/designhost.h"
#include "designfiles/designload.h"
#include "designfiles/designsave.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace designprocedures {

namespace {

// The main window as the load and the save see it.
class WindowHost : public DesignHost
{
public:
    // Holds only a reference, so the form must outlive it.
    explicit WindowHost(Form1 &form)
        : m_form(form)
    { }
    QString note() const override { return m_form.text2()->note(); }
    void setNote(const QString &note) override { m_form.text2()->setNote(note); }
    void setProgressCaption(const QString &caption) override { m_form.setLabel3Caption(caption); }
    void setProgressVisible(bool visible) override { m_form.setLabel3Visible(visible); }
    void showMessage(const QString &text) override { App::message(text); }

private:
    Form1 &m_form;
};

bool refusedWhileLoading(Form1 &form)
{
    if (!form.activeLoad())
        return false;
    App::message(QStringLiteral("Дождитесь, пока рисунок загрузится."));
    return true;
}

// Why a name cannot name a file of the design folder, or an empty string.
// ".txt" follows the name, so "." and ".." are ordinary (hidden) names.
QString nameProblem(const QString &name)
{
    if (name.contains(QChar(0)))
        return QStringLiteral("в нём не может быть нулевого знака");
    // Both separators are refused, so that the name cannot lead out of the folder into another
    // one.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("в нём не может быть знаков \"/\" и \"\\\"");
    return {};
}

} // namespace

// Every check comes before the folder is made, so a refused save leaves the disk as it was.
void save(Form1 &form)
{
    if (refusedWhileLoading(form))
        return;
    const TileStore &store = form.store();
    if (store.tileCount() == 0) {
        App::message(QStringLiteral("Рисунка нет"));
        return;
    }
    Form2 *files = Forms::form2();
    const QString name = files->text1()->text();
    if (name.isEmpty()) {
        App::message(QStringLiteral("введите имя файла"));
        return;
    }
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        App::message(
            QStringLiteral("Имя \"%1\" не годится для файла: %2.").arg(App::shownName(name), problem));
        return;
    }

    const QString folder = App::designFolder();
    QDir().mkpath(folder);
    const QString error = designsave::write(folder,
        designsave::designFile(folder, name, files->file1()->fileName()), store, WindowHost(form).note());
    if (!error.isEmpty())
        App::message(QStringLiteral("Рисунок \"%1\" не сохранён: %2").arg(App::shownName(name), error));
    files->file1()->refresh();
}

void load(Form1 &form)
{
    // Runs before the choice of a file is checked, so it takes effect even when nothing is chosen
    // and no load follows.
    form.Command2_Click();
    form.setLabel3Visible(true);
    Form2 *files = Forms::form2();
    const QString fileName = files->file1()->fileName();
    if (fileName.isEmpty()) {
        form.setLabel3Visible(false);
        App::message(QStringLiteral("Выберите рисунок в списке файлов."));
        return;
    }
    // Drops the four characters of the extension: "house.txt" becomes "house".
    files->text1()->setText(fileName.left(fileName.size() - 4));
    const Forms::UnloadHold hold;
    WindowHost host(form);
    DesignLoad load(form.store(), host, App::joinPath(App::designFolder(), fileName), fileName);
    // Must be set before run(), whose yields are when stopLoad() may look for it.
    form.setActiveLoad(&load);
    load.run();
    // A stop during a yield has cleared the pointer, and a later load may have put its own there,
    // which must stay.
    if (form.activeLoad() == &load)
        form.setActiveLoad(nullptr);
}

void remove(Form1 &form)
{
    if (refusedWhileLoading(form))
        return;
    Form2 *files = Forms::form2();
    const QString fileName = files->file1()->fileName();
    if (fileName.isEmpty()) {
        App::message(QStringLiteral("Выберите в списке рисунок, который хотите удалить."));
        return;
    }
    const QString path = App::joinPath(App::designFolder(), fileName);
    if (App::message(QStringLiteral("Уверены что хотите удалить файл ") + fileName, App::Buttons::OkCancel)
        != App::Answer::Ok)
        return;
    // Only a file is ever deleted, never a folder; a link goes, not what it leads to.
    QFile file(path);
    const QFileInfo info(path);
    // isFile() follows links, so a link to a folder or to nothing is recognised by isSymLink() and
    // can itself be removed.
    if (!info.isSymLink() && !info.isFile()) {
        App::message(
            QStringLiteral("Не удалось удалить файл \"%1\": %2").arg(fileName, App::missingFileReason(info)));
    } else if (!file.remove()) {
        App::message(
            QStringLiteral("Не удалось удалить файл \"%1\": %2").arg(fileName, App::fileReason(file)));
    }
    files->file1()->refresh();
}

void stopLoad(Form1 &form)
{
    if (DesignLoad *load = form.activeLoad()) {
        // Cleared first, so that anything abort() sets off finds no active load and cannot stop it
        // twice.
        form.setActiveLoad(nullptr);
        load->abort();
    }
}

} // namespace designprocedures
