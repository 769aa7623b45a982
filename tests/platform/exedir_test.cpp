/*
 * Tests how the program's folder is found. folderOfProgram turns a program path's bytes into its
 * folder with a trailing slash, and the folder encodes back to the same bytes. It throws
 * platform::Error for a path that is empty or not valid UTF-8. The running program's folder,
 * joined with its file name, gives its file path again.
 */
#include "platform/core/error.h"
#include "platform/core/exedir.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ExeDirTest, KeepsTheFileSystemsBytesOrRefuses)
{
    struct Case {
        QByteArray program;
        const char *folder; // nullptr when the folder cannot be used
    };
    const Case cases[] = {
        {"/opt/quillo/quillo", "/opt/quillo/"},
        {"/opt/\xD1\x81\xD0\xBA\xD1\x80\xD0\xB8\xD0\xBF\xD1\x82\xD1\x8B/quillo", "/opt/\xD1\x81\xD0\xBA\xD1\x80\xD0\xB8\xD0\xBF\xD1\x82\xD1\x8B/"},
        {"/quillo", "/"},
        {"/opt/\xE9t\xE9/quillo", nullptr},   // Latin-1 bytes, not UTF-8
        {"/opt/a\xFF/bin/quillo", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        // Traced as hex, since some paths are not printable text.
        SCOPED_TRACE(c.program.toHex().toStdString());
        try {
            const QString dir = platform::folderOfProgram(c.program);
            ASSERT_TRUE(c.folder) << "used " << dir.toStdString();
            EXPECT_EQ(QFile::encodeName(dir), QByteArray(c.folder));
        } catch (const platform::Error &e) {
            EXPECT_FALSE(c.folder);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot use the program's folder \""))) << e.what();
        }
    }
}

TEST(ExeDirTest, RunningProgramsFolderHoldsItsFile)
{
    const QString file = platform::programFile();
    EXPECT_EQ(file, QCoreApplication::applicationFilePath());
    // exeDir() ends with a slash, so plain concatenation rebuilds the path.
    EXPECT_EQ(platform::exeDir() + platform::namePart(file), file);
}

} // namespace
