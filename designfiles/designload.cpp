#include "designfiles/designload.h"

#include "app/application.h"
#include "canvas/form1.h"
#include "canvas/picture.h"
#include "designfiles/designcodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <cmath>

DesignLoad::DesignLoad(Form1 &form, const QString &fileName)
    : m_form(form)
    , m_fileName(fileName)
{ }

DesignLoad::~DesignLoad()
{
    if (m_form.activeLoad() == this)
        m_form.setActiveLoad(nullptr);
}

void DesignLoad::abort()
{
    m_aborted = true;
    dismantle();
}

void DesignLoad::dismantle()
{
    // Half a design is no design: what the load had built goes with it.
    m_file.close();
    m_form.store().clear();
    m_form.setLabel3Visible(false);
    if (m_form.activeLoad() == this)
        m_form.setActiveLoad(nullptr);
}

bool DesignLoad::yieldAndContinue()
{
    QCoreApplication::processEvents();
    return !m_aborted;
}

QImage DesignLoad::pictureFor(const QString &path)
{
    if (path.isEmpty())
        return {};
    auto it = m_pictures.constFind(path);
    if (it != m_pictures.constEnd())
        return *it;
    QImage image = picture::load(App::platformPath(path));
    if (image.isNull())
        m_unreadable.append(path);
    m_pictures.insert(path, image);
    return image;
}

void DesignLoad::fail(const QString &why)
{
    dismantle();
    m_form.text2()->setPlainText(QString());
    App::message(QStringLiteral("Не удалось загрузить рисунок \"%1\": %2").arg(m_fileName, why));
}

void DesignLoad::run()
{
    TileStore &store = m_form.store();
    m_form.setActiveLoad(this);

    m_file.setFileName(App::joinPath(App::designFolder(), m_fileName));
    if (!QFileInfo(m_file.fileName()).isFile() || !m_file.open(QIODevice::ReadOnly)) {
        fail(m_file.errorString().isEmpty() ? QStringLiteral("файл не найден") : m_file.errorString());
        return;
    }
    designfile::DesignReader reader(&m_file);

    int count = 0;
    if (!reader.readTileCount(&count))
        return fail(reader.errorString());
    store.setTileCount(count);
    store.reserve(count + 1);

    for (int i = 1; i <= count; ++i) {
        store.createElement(i);
        float left = 0;
        float top = 0;
        QString path;
        if (!reader.readTile(&left, &top, &path))
            return fail(reader.errorString());
        store.setPosition(i, left, top);
        store.setPicture(i, pictureFor(path));
        store.setTag(i, path);

        if (!yieldAndContinue())
            return;
        const double share = double(i) / double(store.tileCount());
        const double percent = std::floor(share * 100.0);
        m_form.setLabel3Caption(
            QStringLiteral("загрузка  = ") + QString::number(qint64(percent)) + QLatin1Char('%'));
    }

    // Tiles dropped while the load yielded keep their stacking changes: they
    // go after the design's own history.
    QList<qint16> dropped;
    for (int k = 1; k <= store.orderCount(); ++k)
        dropped.append(store.orderEntry(k));

    int entries = 0;
    if (!reader.readHistoryLength(&entries))
        return fail(reader.errorString());
    store.setOrderCount(entries);
    for (int j = 1; j <= entries; ++j) {
        qint16 entry = 0;
        if (!reader.readEntry(count, &entry))
            return fail(reader.errorString());
        store.setOrderEntry(j, entry);
        store.bringToFront(entry);
    }
    for (qint16 entry : dropped) {
        store.recordStackingChange(entry);
        store.bringToFront(entry);
    }
    m_form.text2()->setPlainText(reader.readNote());
    m_file.close();

    {
        // All tiles appear together: one repaint, not one per tile.
        TileStore::Hold hold(store);
        for (int i = 1; i <= store.tileCount(); ++i)
            store.setVisible(i, true);
    }
    m_form.setLabel3Visible(false);
    m_form.setActiveLoad(nullptr);

    if (!m_unreadable.isEmpty()) {
        App::message(QStringLiteral("Не удалось прочитать рисунки материалов:\n%1\nЭти плитки остались без "
                                    "рисунка; при сохранении их пути сохранятся.")
                         .arg(m_unreadable.join(QLatin1Char('\n'))));
    }
}
