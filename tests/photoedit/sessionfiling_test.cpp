// Filing a picture day's shots: a retake keeps the earlier shot aside, nothing is replaced, and
// filing the last shot again after a kill at any step finishes it without doing anything twice.
#include "photoedit/sessionfiling.h"
#include "support/files.h"
#include "support/jpegbytes.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vizaro {
namespace {

using testing::readAll;
using testing::writeAll;

QColor colourAt(const QString& path) {
    return QColor(QImage(path).pixel(5, 5));
}

class SessionFilingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        watch = dir.filePath(QStringLiteral("camera"));
        to = dir.filePath(QStringLiteral("classe"));
        ASSERT_TRUE(QDir().mkpath(watch));
        ASSERT_TRUE(QDir().mkpath(to));
        for (const auto& [name, colour] : {std::pair{"1.jpg", QColor(Qt::red)},
                                           {"2.jpg", QColor(Qt::green)},
                                           {"3.jpg", QColor(Qt::blue)}})
            ASSERT_TRUE(writeAll(QDir(watch).filePath(QString::fromLatin1(name)),
                                 testing::solidJpegBytes({120, 160}, colour.rgb(), 95)));
    }
    QString shot(const char* name) const { return QDir(watch).filePath(QString::fromLatin1(name)); }
    QStringList aside() const {
        return QDir(QDir(to).filePath(QStringLiteral("Autres prises"))).entryList(QDir::Files);
    }

    QTemporaryDir dir;
    QString watch;
    QString to;
};

TEST_F(SessionFilingTest, ARetakeKeepsTheEarlierShotAside) {
    const QString name = QStringLiteral("DUPONT Jean");
    const SessionShot first = planShot(shot("1.jpg"), to, name);
    EXPECT_EQ(first.target, QDir(to).filePath(QStringLiteral("DUPONT Jean.jpg")));
    EXPECT_TRUE(first.keptAs.isEmpty());
    ASSERT_TRUE(fileShot(first));
    for (const char* retake : {"2.jpg", "3.jpg"}) {
        const SessionShot next = planShot(shot(retake), to, name);
        EXPECT_FALSE(next.keptAs.isEmpty());
        ASSERT_TRUE(fileShot(next));
    }
    EXPECT_GT(colourAt(first.target).blue(), 200);
    EXPECT_EQ(aside(), (QStringList{QStringLiteral("DUPONT Jean (1).jpg"),
                                    QStringLiteral("DUPONT Jean (2).jpg")}));
    EXPECT_GT(
        colourAt(QDir(to).filePath(QStringLiteral("Autres prises/DUPONT Jean (1).jpg"))).red(),
        200);
}

TEST_F(SessionFilingTest, FilingTheLastShotAgainFinishesWhatAKillInterrupted) {
    const QString name = QStringLiteral("DUPONT Jean");
    ASSERT_TRUE(fileShot(planShot(shot("1.jpg"), to, name)));
    const SessionShot retake = planShot(shot("2.jpg"), to, name);
    // Killed before anything (only the journal line written), after the earlier shot was moved,
    // and after the whole filing: filing again always ends the same, nothing twice.
    const auto state = [&] {
        return std::tuple(QFileInfo::exists(retake.target) ? colourAt(retake.target).green() : -1,
                          aside());
    };
    const QStringList expectedAside = {QStringLiteral("DUPONT Jean (1).jpg")};
    ASSERT_TRUE(fileShot(retake));
    ASSERT_TRUE(fileShot(retake));
    EXPECT_GT(std::get<0>(state()), 200);
    EXPECT_EQ(std::get<1>(state()), expectedAside);

    // After the move only: the target is missing; filing again imports it.
    ASSERT_TRUE(QFile::remove(retake.target));
    ASSERT_TRUE(fileShot(retake));
    EXPECT_GT(std::get<0>(state()), 200);
    EXPECT_EQ(std::get<1>(state()), expectedAside);

    // Before the move: the earlier shot still at the target, nothing aside yet.
    ASSERT_TRUE(QFile::remove(retake.target));
    ASSERT_TRUE(QFile::rename(retake.keptAs, retake.target));
    ASSERT_TRUE(fileShot(retake));
    EXPECT_GT(std::get<0>(state()), 200);
    EXPECT_EQ(std::get<1>(state()), expectedAside);
    EXPECT_GT(colourAt(retake.keptAs).red(), 200);
}

TEST_F(SessionFilingTest, CardsAndRawFilesNeverReplaceAFile) {
    const Result<QString> card = fileCard(shot("1.jpg"), to);
    const Result<QString> again = fileCard(shot("1.jpg"), to);
    ASSERT_TRUE(card && again);
    EXPECT_EQ(*card, QDir(to).filePath(QStringLiteral("Cartes/1.jpg")));
    EXPECT_EQ(*again, QDir(to).filePath(QStringLiteral("Cartes/1 (1).jpg")));
    const QString raw = QDir(watch).filePath(QStringLiteral("IMG_1.CR2"));
    ASSERT_TRUE(writeAll(raw, "raw"));
    const QString target = QDir(to).filePath(QStringLiteral("DUPONT Jean.jpg"));
    const Result<QString> first = fileRawCompanion(raw, target);
    const Result<QString> second = fileRawCompanion(raw, target);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, QDir(to).filePath(QStringLiteral("DUPONT Jean.CR2")));
    EXPECT_EQ(*second, QDir(to).filePath(QStringLiteral("Autres prises/DUPONT Jean (1).CR2")));
    EXPECT_EQ(readAll(*second), "raw");
}

} // namespace
} // namespace vizaro
