#pragma once

#include <QDir>
#include <QString>

// The folder of public SWF test movies that the build was configured with
// (TELVORA_TEST_MOVIES). A clone without it still runs the tests that use the
// project's own fixtures; the others skip with one line saying why.
namespace testmovies {

inline QString folder()
{
    return QStringLiteral(TELVORA_TEST_MOVIES);
}

inline bool present()
{
    return !folder().isEmpty() && QDir(folder()).exists();
}

inline QString path(const QString &name)
{
    return folder() + QLatin1Char('/') + name;
}

} // namespace testmovies

// Skips the calling test function (or its data table) without the public movies.
#define SKIP_WITHOUT_TEST_MOVIES()                                                                           \
    do {                                                                                                     \
        if (!testmovies::present())                                                                          \
            QSKIP("the public test movies are not there (TELVORA_TEST_MOVIES)");                             \
    } while (false)
