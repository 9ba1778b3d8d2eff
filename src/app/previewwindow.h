#pragma once
// The "&Aperçu" window: the board as "&Générer" would lay it out now, scaled to the window, kept
// up to date while the user changes the selection, the sort, the columns, the display settings
// or the photo folder (or photos come and go on disk). It writes nothing.
//
// Instead of a board it shows what "&Générer" would say (ratio, photo count, too many photos),
// or that no row is selected. Cells whose photo's file name holds a name other than the cell's
// family name are outlined in red over the board (never part of the board itself), with a line
// under it saying how many. Hovering a cell shows its photo's file name and its roster line;
// double-clicking it reports the photo (photoActivated), which the main window opens.
//
// Work off the window thread: the layout and the page (heading, cells, the photos already
// decoded) are made by a BackgroundJob (makePreviewRefresh); the photos are decoded at a reduced
// size by thumbnail caches of the window's own, and each cell's photo area is drawn again as its
// photo arrives. A change while a refresh runs cancels it: only the latest request is shown.
// User-interface thread only.
#include "photoview/previewrefresh.h"
#include "photoview/thumbnailcache.h"
#include "ui/backgroundjob.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace vizaro {

class PreviewBoardView;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    using InputSource = std::function<PreviewInputs()>;
    // `source` is asked for the inputs at each refresh, on this thread.
    PreviewWindow(InputSource source, const QString& caption, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Refreshes after a short delay; the requests of a burst make one refresh. Nothing happens
    // while the window is hidden (it refreshes when shown).
    void scheduleRefresh();

    // For tools and tests: true when no refresh is waiting or running and every photo of the
    // board shown has been drawn (or failed to decode).
    bool isSettled() const;
    // The layout shown; null while a message is shown instead of a board.
    const BoardPreviewLayout* currentLayout() const { return m_layout ? &*m_layout : nullptr; }
    // The page as drawn so far (board pixels, without the red outlines).
    const QImage& currentPage() const { return m_page; }
    // The message shown instead of a board ("\r" turned into line breaks); empty with a board.
    QString messageText() const;
    // The line under the board about suspect pairs; empty when none.
    QString checkText() const;
    // The tooltip of cell `index`.
    QString cellToolTip(int index) const;
    // The widget the board is drawn in, and where cell `index` is shown in it.
    QWidget* boardView() const;
    QRect cellRectInView(int index) const;
    // Refreshes so far whose result was shown (for benchmarks and tests).
    int refreshCount() const { return m_refreshCount; }

signals:
    // A cell was double-clicked: its photo's full path.
    void photoActivated(const QString& path);
    // The board shown is complete (isSettled() became true).
    void settled();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class PreviewBoardView;

    void startRefresh();
    void showRefreshed(PreviewRefresh&& refreshed);
    void showMessage(const QString& text);
    void watchFolder(const QString& folder);
    ThumbnailCache& cacheFor(int box);
    void requestMissingPhotos();
    void requestMorePhotos();
    void photoReady(int box, const QString& path);
    void checkSettled();
    // The line under the page: what may be wrong with the board shown.
    void updateCheckLine();
    // True once the photo of a cell was found unreadable: the board leaves its cell without photo.
    bool photoUnreadable(int cell) const;

    InputSource m_source;
    QTimer m_debounce;
    BackgroundJob m_job;
    bool m_refreshAgain = false;
    std::shared_ptr<std::atomic<bool>> m_stopRun = std::make_shared<std::atomic<bool>>(false);
    QFileSystemWatcher m_watcher;
    QString m_watchedFolder;

    std::optional<BoardPreviewLayout> m_layout;
    QList<QStringList> m_rows;      // fields of each cell's row
    QList<ThumbnailKey> m_keys;     // each cell's photo as it was on disk
    std::vector<bool> m_photoDrawn; // each cell's photo drawn (or undecodable)
    QHash<QString, QList<int>> m_cellsOfPath;
    PhotoRequestOrder m_requests; // cells whose photo was missing when the board came
    bool m_requesting = false;
    int m_box = 0; // thumbnail box of the cells shown
    QImage m_page;
    PreviewPictures m_pictures; // decoded photos kept for the next refreshes
    std::map<int, std::unique_ptr<ThumbnailCache>> m_caches; // by box side
    int m_refreshCount = 0;
    bool m_wasSettled = false;

    PreviewBoardView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_check = nullptr;
};

} // namespace vizaro
