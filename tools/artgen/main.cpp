// artgen OUTDIR: draws every picture that Telvora ships and writes it under
// OUTDIR (the project's resources folder). The output is the same, byte for
// byte, on every run, so the committed pictures change only when the drawing
// code does.

#include "brickart.h"
#include "facadeart.h"
#include "gifwriter.h"
#include "iconart.h"
#include "plantart.h"
#include "porticoart.h"
#include "sceneart.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Writes `error` only on failure, so the caller can pass the same string to one call after
// another.
bool writeWithQt(const QImage &image, const QString &path, const char *format, QString *error)
{
    QImageWriter writer(path, format);
    // These settings apply to JPEG alone; for any other format the writer keeps its defaults.
    if (qstrcmp(format, "jpeg") == 0) {
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        writer.setOptimizedWrite(true);
    }
    if (!writer.write(image)) {
        *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// One drawing and the two places it goes to. Both names lack the ".gif" that main() appends.
struct Material
{
    QString thumbnail; // under thumbnails/
    QString file; // under source/
    std::function<QImage()> draw;
    // Selects an opaque material file in main(). The default lets the table entries for other
    // parts leave it out.
    bool brick = false;
};

} // namespace

// Returns 0 on success, 2 for a wrong argument count and 1 at the first directory or picture that
// cannot be written; files written before that point stay.
int main(int argc, char **argv)
{
    // Drawing text needs a platform plugin but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Checked after the application object exists, because Qt removes the options it knows from
    // argc and argv.
    if (argc != 2) {
        err << "usage: artgen OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also creates OUTDIR itself and accepts folders that already exist. The pictures
    // written straight into OUTDIR rely on this.
    for (const char *sub : {"thumbnails", "source"}) {
        if (!out.mkpath(QString::fromLatin1(sub))) {
            err << "cannot create " << out.filePath(QString::fromLatin1(sub)) << "\n";
            return 1;
        }
    }

    using Slope = FacadeArt::Slope;
    // The file names ending in "p" take the same brick kind with 30 instead of 60. Some thumbnail
    // names are compared again in the loop below, so renaming Image2 or Image4 here means changing
    // them there too.
    const QList<Material> materials = {
        {"Image4", "кирпич1", [] { return BrickArt::brick(1, 60); }, true},
        {"Image9", "кирпич1p", [] { return BrickArt::brick(1, 30); }, true},
        {"Image6", "кирпич2", [] { return BrickArt::brick(2, 60); }, true},
        {"Image12", "кирпич2p", [] { return BrickArt::brick(2, 30); }, true},
        {"Image5", "кирпич3", [] { return BrickArt::brick(3, 60); }, true},
        {"Image13", "кирпич3p", [] { return BrickArt::brick(3, 30); }, true},
        {"Image7", "кирпич4", [] { return BrickArt::brick(4, 60); }, true},
        {"Image14", "кирпич4p", [] { return BrickArt::brick(4, 30); }, true},
        {"Image8", "Кирпич6", [] { return BrickArt::brick(6, 60); }, true},
        {"Image15", "кирпич6p", [] { return BrickArt::brick(6, 30); }, true},
        {"Image16", "door2", [] { return FacadeArt::door(); }},
        {"Image2", "окно1", [] { return FacadeArt::window(); }},
        {"Image10", "отлив2", [] { return FacadeArt::trim(Slope::Falling); }},
        {"Image17", "отлив3", [] { return FacadeArt::trim(Slope::Level); }},
        {"Image11", "отлив1", [] { return FacadeArt::trim(Slope::Rising); }},
        {"Image1", "Дерево", [] { return PlantArt::tree(); }},
        {"Image18", "Кустарник", [] { return PlantArt::shrub(); }},
        {"Image20", "Тюльпан", [] { return PlantArt::tulips(); }},
        {"Image3", "роза", [] { return PlantArt::rose(); }},
    };

    QString error;
    using T = GifWriter::Transparency;
    for (const Material &m : materials) {
        // Drawn once and written two or three times, so the copies come from identical pixels.
        const QImage picture = m.draw();
        // The window is the one opaque thumbnail; bricks are opaque in their
        // material files, which the canvas paints by the thousand.
        const bool window = m.thumbnail == QLatin1String("Image2");
        const T thumbnailKey = window ? T::None : T::Keyed;
        // Image4, a brick, gets a keyed thumbnail and an opaque file; Image16, the door, is keyed
        // in both; Image2 is opaque in both. A keyed table holds at most 255 picture colours
        // against 256, so a brick with many colours may be reduced slightly differently in its two
        // files.
        const T fileKey = (window || m.brick) ? T::None : T::Keyed;
        if (!GifWriter::write(
                picture, out.filePath("thumbnails/" + m.thumbnail + ".gif"), thumbnailKey, &error)
            || !GifWriter::write(picture, out.filePath("source/" + m.file + ".gif"), fileKey, &error)) {
            err << error << "\n";
            return 1;
        }
        // The first brick is also stored a third time as the template, with the thumbnail's
        // transparency.
        if (m.thumbnail == QLatin1String("Image4")
            && !GifWriter::write(picture, out.filePath("template-brick.gif"), thumbnailKey, &error)) {
            err << error << "\n";
            return 1;
        }
    }

    // The chain stops at the first failure, so `error` still holds that failure's message. The
    // form numbers follow the pictures and not the order of the calls: the warehouse is form3 and
    // the brick wall form2.
    if (!GifWriter::write(PorticoArt::sidebar(), out.filePath("sidebar.gif"), T::Keyed, &error)
        || !writeWithQt(SceneArt::meadow(), out.filePath("form1-background.jpg"), "jpeg", &error)
        || !writeWithQt(SceneArt::warehouse(), out.filePath("form3-background.jpg"), "jpeg", &error)
        || !writeWithQt(SceneArt::brickWall(), out.filePath("form2-background.jpg"), "jpeg", &error)
        || !writeWithQt(IconArt::house(32), out.filePath("icon-32.png"), "png", &error)
        || !writeWithQt(IconArt::house(48), out.filePath("icon-48.png"), "png", &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
