// The program's title rule, its link addresses, message texts and the private temporary folder.
#include "app/appidentity.h"
#include "photoedit/workingfolder.h"
#include "support/filesizelimit.h"
#include "ui/qtprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vizaro;

// The cases show the title is the base name up to its first dot, lowercased with a capital first
// letter; a name starting with a dot, or an empty one, gives an empty title.
TEST(ProgramTitle, IsTheFileNameCutAtItsFirstDotWithOneCapital) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"vizaro", "Vizaro"},
        {"/usr/local/bin/vizaro", "Vizaro"},
        {"VIZARO.EXE", "Vizaro"},
        {"viZaro.1.3", "Vizaro"},
        {"/opt/v.bin", "V"},
        {".cache", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programTitleFromFileName(QString::fromUtf8(c.file)), QString::fromUtf8(c.title))
            << c.file;
    // The caption appends a four-part version to the given title.
    EXPECT_EQ(windowCaption(QStringLiteral("Vizaro")), QStringLiteral("Vizaro 1.3.0.0"));
}

// The mail link's subject, once decoded, is exactly the window caption.
TEST(Links, MailCarriesTheCaptionAsSubject) {
    const QUrl mail = mailLinkUrl();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Vizaro 1.3.0.0"));
    EXPECT_TRUE(siteLinkUrl().isValid());
}

TEST(MessageText, EachCarriageReturnIsOneLineBreak) {
    EXPECT_EQ(displayText(QStringLiteral("\rErreur durant l'ouverture du fichier !")),
              QStringLiteral("\nErreur durant l'ouverture du fichier !"));
    // With mixed endings, "\r\n" gives one break, a lone "\r" gives one, and an existing "\n"
    // stays.
    EXPECT_EQ(displayText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    // Two lone returns give two breaks; they are not merged as one pair.
    EXPECT_EQ(displayText(QStringLiteral("\r\r")), QStringLiteral("\n\n"));
}

TEST(PrivateFolder, IsCreatedClosedAndRefusedWhenPlantedAsALink) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("a/b/vizaro"));
    EXPECT_FALSE(isPrivateFolder(folder));
    // The missing parents a and b are created along with the folder.
    ASSERT_TRUE(ensurePrivateFolder(folder));
    EXPECT_TRUE(isPrivateFolder(folder));

    // An existing folder of ours that others could enter is closed.
    const QString open = root.filePath(QStringLiteral("ouvert"));
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0755);
    EXPECT_FALSE(isPrivateFolder(open));
    EXPECT_TRUE(ensurePrivateFolder(open));
    EXPECT_TRUE(isPrivateFolder(open));

    const QString link = root.filePath(QStringLiteral("lien"));
    ASSERT_TRUE(QFile::link(folder, link));
    // A symbolic link to a private folder is still refused, and so is an empty path.
    EXPECT_FALSE(ensurePrivateFolder(link));
    EXPECT_FALSE(ensurePrivateFolder(QString()));
}

TEST(PrivateFolder, NewFileIsWrittenOnlyWhereNothingExists) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("aide.html"));
    EXPECT_TRUE(writeNewFile(path, "premier"));
    // The second write fails, and reading the file back shows the first content was kept.
    const Result<void> second = writeNewFile(path, "second");
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message,
              QStringLiteral("Le fichier « %1 » existe déjà ; il n'a pas été remplacé.").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("premier"));

    // A dangling link is not followed.
    const QString target = root.filePath(QStringLiteral("cible"));
    const QString link = root.filePath(QStringLiteral("lien.html"));
    // The link's target does not exist, yet the link counts as an existing file, and nothing is
    // created at the target.
    ASSERT_TRUE(QFile::link(target, link));
    const Result<void> throughLink = writeNewFile(link, "x");
    ASSERT_FALSE(throughLink);
    EXPECT_TRUE(throughLink.error().message.contains(QStringLiteral("existe déjà")));
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PrivateFolder, NewFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    QTemporaryDir root;
    // A folder that does not exist: the file cannot be created.
    const QString nowhere = root.filePath(QStringLiteral("absent/aide.html"));
    const Result<void> notCreated = writeNewFile(nowhere, "x");
    ASSERT_FALSE(notCreated);
    EXPECT_EQ(notCreated.error().message,
              QStringLiteral("Impossible de créer le fichier « %1 » : %2")
                  .arg(nowhere, QStringLiteral("fichier ou dossier introuvable")));
    // detail is the bare system reason; message embeds it after the path.
    EXPECT_EQ(notCreated.error().detail, QStringLiteral("fichier ou dossier introuvable"))
        << "said in French, whatever the machine's language";

    // Writing stops half-way (the file size limit holds for root too): the part is removed.
    const QString cut = root.filePath(QStringLiteral("coupé.html"));
    Result<void> notWritten;
    {
        // Within this scope the file size limit is 3, so the seven bytes of "premier" cannot all
        // be written, matching the EFBIG text expected below.
        const vizaro::testing::FileSizeLimit limit(3);
        notWritten = writeNewFile(cut, "premier");
    }
    ASSERT_FALSE(notWritten);
    EXPECT_EQ(notWritten.error().message,
              QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
                  .arg(cut, QString::fromLocal8Bit(std::strerror(EFBIG))));
    // No partial file is left after the failed write.
    EXPECT_FALSE(QFile::exists(cut));
}

TEST(PrivateFolder, FollowsTheRuntimeFolderThenTheCache) {
    // Both the value and whether it was set are saved, so an unset variable is unset again rather
    // than set to empty.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    // The tests' own cache folder (ctest sets one under the build folder, which may lie in /tmp).
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/home/eleve/.cache");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    // An absolute runtime folder wins: the program's folder goes directly under it.
    EXPECT_EQ(privateTempFolderPath(), QStringLiteral("/run/user/4242/vizaro"));
    qputenv("XDG_RUNTIME_DIR", "relatif"); // not absolute: not trusted
    // With a non-absolute runtime value, the path falls back to the cache home plus vizaro/tmp.
    EXPECT_EQ(privateTempFolderPath(), QStringLiteral("/home/eleve/.cache/vizaro/tmp"));
    if (had)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    // An empty saved cache value is restored as unset.
    if (savedCache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);
}
