// What the preview window shows, made without the window: the photos kept from an earlier board
// are used only while their file and their box are unchanged, a refusal comes back instead of a
// board, a stopped refresh says so, and the missing photos are asked for from the top down.
#include "photoview/previewrefresh.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vizaro {
namespace {

class PreviewRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        inputs.settings.PhotoFolder = dir.path();
        inputs.settings.NameColumn = 0;
        inputs.settings.FirstNameColumn = 1;
        inputs.rows = {{"DUPONT", "Jean"}, {"MARTIN", "Zoé"}};
        addPhoto("1.png", Qt::red);
        addPhoto("2.png", Qt::blue);
    }
    QString addPhoto(const QString& name, QColor colour, QSize size = {30, 40}) {
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(colour);
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(photo.save(path));
        return path;
    }
    // A picture kept from an earlier board for `name`, of a colour no photo has.
    PreviewPicture keptPicture(const QString& name, int box) const {
        QImage image(24, 32, QImage::Format_RGB32);
        image.fill(Qt::green);
        return {thumbnailKeyOf(QDir(dir.path()).filePath(name)), box, image, false};
    }

    QTemporaryDir dir;
    PreviewInputs inputs;
};

TEST_F(PreviewRefreshTest, KeepsAPhotoDecodedBeforeOnlyWhileItsFileAndBoxAreTheSame) {
    const PreviewRefresh first = makePreviewRefresh(inputs, {}, {});
    ASSERT_FALSE(first.failure);
    ASSERT_FALSE(first.cancelled);
    EXPECT_EQ(first.photoDrawn, (std::vector<bool>{false, false}));
    EXPECT_EQ(first.page, drawBoardPreview(first.layout, {}));
    const int box = first.box;
    EXPECT_EQ(box, previewBoxSide(first.layout.board.photoArea));

    const struct {
        const char* what;
        int box;
        bool rewrite; // the photo's file changes after the picture was kept
        bool used;
    } cases[] = {
        {"same file, same box", box, false, true},
        {"another box", box == 128 ? 256 : 128, false, false},
        {"file changed since", box, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewPictures pictures = {
            {QDir(dir.path()).filePath("1.png"), keptPicture("1.png", c.box)}};
        if (c.rewrite)
            addPhoto("1.png", Qt::red, {60, 40});
        const PreviewRefresh made = makePreviewRefresh(inputs, pictures, {});
        ASSERT_FALSE(made.failure);
        EXPECT_EQ(made.photoDrawn, (std::vector<bool>{c.used, false}));
        const QPoint middle = made.layout.cells.at(0).photoArea.center();
        EXPECT_EQ(made.page.pixel(middle) == QColor(Qt::green).rgb(), c.used);
    }
}

TEST_F(PreviewRefreshTest, GivesTheRefusalOrTheStopInsteadOfABoard) {
    inputs.rows.append(QStringList{"LEROY", "Ana"});
    const PreviewRefresh refused = makePreviewRefresh(inputs, {}, {});
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->refusal, Refusal::PhotoCount);
    EXPECT_TRUE(refused.page.isNull());

    inputs.rows.removeLast();
    const PreviewRefresh stopped =
        makePreviewRefresh(inputs, {}, WorkControl{.isCancelled = [] { return true; }});
    EXPECT_FALSE(stopped.failure);
    EXPECT_TRUE(stopped.cancelled);
}

// Paired by name, a person without a photo is drawn with the placeholder at once (nothing to
// ask for) and the line under the preview counts who and what is left over.
TEST_F(PreviewRefreshTest, PairedByNameAPersonWithoutAPhotoNeedsNothingRead) {
    addPhoto("Zoé MARTIN.png", Qt::red);
    inputs.settings.PairByName = true;
    inputs.rows.append(QStringList{"LEROY", "Ana"});
    const PreviewRefresh made = makePreviewRefresh(inputs, {}, {});
    ASSERT_FALSE(made.failure);
    EXPECT_EQ(made.photoDrawn, (std::vector<bool>{true, false, true}));
    QString names;
    EXPECT_EQ(unpairedText(made.layout, &names),
              QStringLiteral("2 personnes sans photo, 2 photos sans personne"));
    EXPECT_EQ(names, QStringLiteral("Sans photo : DUPONT Jean\nSans photo : LEROY Ana\n"
                                    "Photo sans personne : 1.png\nPhoto sans personne : 2.png"));
    EXPECT_EQ(previewCellToolTip(made.layout.cells.at(0), inputs.rows.at(0)),
              QStringLiteral("Sans photo\nDUPONT ; Jean"));

    inputs.settings.PairByName = false;
    inputs.rows.removeLast();
    EXPECT_TRUE(unpairedText(makePreviewRefresh(inputs, {}, {}).layout).isEmpty());
}

TEST(PhotoRequestOrder, AsksForTheMissingPhotosInBatchesFromTheTopEachFromItsLastCellUp) {
    // 70 cells, every tenth one drawn already.
    std::vector<bool> drawn(70, false);
    for (size_t i = 0; i < drawn.size(); i += 10)
        drawn[i] = true;
    std::vector<int> missing;
    for (int i = 0; i < 70; ++i) {
        if (!drawn[size_t(i)])
            missing.push_back(i);
    }
    PhotoRequestOrder order;
    order.reset(drawn);
    std::vector<std::vector<int>> batches;
    while (!order.atEnd())
        batches.push_back(order.nextBatch());
    ASSERT_EQ(batches.size(), 2u); // 63 missing photos
    std::vector<int> asked;
    for (const std::vector<int>& batch : batches) {
        EXPECT_TRUE(std::is_sorted(batch.rbegin(), batch.rend()));
        asked.insert(asked.end(), batch.rbegin(), batch.rend());
    }
    EXPECT_EQ(batches.front().size(), size_t(PhotoRequestOrder::kBatch));
    EXPECT_EQ(asked, missing);

    order.reset(std::vector<bool>(5, true));
    EXPECT_TRUE(order.atEnd());
}

} // namespace
} // namespace vizaro
