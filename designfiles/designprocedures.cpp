#include "designfiles/designprocedures.h"

#include "app/application.h"
#include "app/forms.h"
#include "canvas/form1.h"
#include "canvas/notebox.h"
#include "designfiles/designcodec.h"
#include "designfiles/designload.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>

namespace designfiles {

namespace {

bool refusedWhileLoading(Form1 &form)
{
    if (!form.activeLoad())
        return false;
    App::message(QStringLiteral("Дождитесь, пока рисунок загрузится."));
    return true;
}

// The design folder is the only place a save writes to.
bool isPlainName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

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
    if (!isPlainName(name)) {
        App::message(
            QStringLiteral("Имя \"%1\" не годится для файла: в нём не может быть знаков \"/\" и \"\\\".")
                .arg(name));
        return;
    }

    QDir().mkpath(App::designFolder());
    const QString path = App::joinPath(App::designFolder(), name + QStringLiteral(".txt"));
    // Written aside and put in place whole, so a failed save never spoils an earlier design.
    QSaveFile file(path);
    QString error;
    if (file.open(QIODevice::WriteOnly)) {
        designfile::DesignWriter writer(&file);
        writer.writeTileCount(store.tileCount());
        for (int i = 1; i <= store.tileCount(); ++i) {
            const TileStore::Tile &tile = store.element(i);
            writer.writeTile(tile.left, tile.top, tile.tag);
        }
        writer.writeHistoryLength(store.orderCount());
        for (int k = 1; k <= store.orderCount(); ++k)
            writer.writeEntry(store.orderEntry(k));
        writer.writeNote(form.text2()->note());
        // A failed flush must stop the commit: the rename would put a cut file in place.
        if (!writer.ok())
            error = writer.errorString();
        else if (!file.flush() || !file.commit())
            error = file.errorString();
    } else {
        error = file.errorString();
    }
    if (!error.isEmpty()) {
        file.cancelWriting();
        App::message(QStringLiteral("Рисунок \"%1\" не сохранён: %2").arg(name, error));
    }
    files->file1()->refresh();
}

void load(Form1 &form)
{
    form.Command2_Click();
    form.setLabel3Visible(true);
    Form2 *files = Forms::form2();
    const QString fileName = files->file1()->fileName();
    if (fileName.isEmpty()) {
        form.setLabel3Visible(false);
        App::message(QStringLiteral("Выберите рисунок в списке файлов."));
        return;
    }
    files->text1()->setText(fileName.left(fileName.size() - 4));
    const Forms::UnloadHold hold;
    DesignLoad(form, fileName).run();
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
    // Only a file is ever deleted, never a folder.
    QFile file(path);
    if (!QFileInfo(path).isFile())
        App::message(QStringLiteral("Не удалось удалить файл \"%1\": его больше нет.").arg(fileName));
    else if (!file.remove())
        App::message(QStringLiteral("Не удалось удалить файл \"%1\": %2").arg(fileName, file.errorString()));
    files->file1()->refresh();
}

void stopLoad(Form1 &form)
{
    if (DesignLoad *load = form.activeLoad())
        load->abort();
}

} // namespace designfiles
