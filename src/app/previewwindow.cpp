// The preview window's refresh and wiring: the refresh after a burst of changes, run in the
// background; the photos asked for from the thumbnail caches and drawn as they come; the line
// about what may be wrong with the board. Its drawing is in previewwindow_view.cpp.
#include "app/previewwindow.h"

#include "app/previewwindow_view.h"
#include "roster/nativenames.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace vizaro {

namespace {

// How long the window waits for a burst of changes to end before it refreshes.
constexpr int kDebounceMilliseconds = 150;
// The thumbnail cache keeps at most 256 requests waiting; a new batch is asked for when fewer
// than this many are.
constexpr int kFewRequestsWaiting = PhotoRequestOrder::kBatch / 4;

} // namespace

PreviewWindow::PreviewWindow(InputSource source, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)) {
    setObjectName(QStringLiteral("FicheApercu"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_view = new PreviewBoardView(*this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("Apercu_Message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(16);
    m_message->hide();
    m_check = new QLabel(this);
    m_check->setObjectName(QStringLiteral("Apercu_Controle"));
    m_check->setAlignment(Qt::AlignCenter);
    QPalette red = m_check->palette();
    red.setColor(QPalette::WindowText, kSuspectColour);
    m_check->setPalette(red);
    QFont bold = m_check->font();
    bold.setBold(true);
    m_check->setFont(bold);
    m_check->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_check);
    resize(760, 580);

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMilliseconds);
    connect(&m_debounce, &QTimer::timeout, this, &PreviewWindow::startRefresh);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &PreviewWindow::scheduleRefresh);
}

PreviewWindow::~PreviewWindow() {
    m_job.cancelAndWait();
}

void PreviewWindow::scheduleRefresh() {
    if (!isVisible())
        return;
    m_wasSettled = false;
    m_debounce.start();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_wasSettled = false;
    m_debounce.stop();
    startRefresh(); // at once: the window was just opened
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_debounce.stop();
    m_stopRun->store(true);
    for (auto& [side, cache] : m_caches)
        cache->dropWaiting();
}

bool PreviewWindow::isSettled() const {
    if (m_debounce.isActive() || m_job.isRunning() || m_refreshAgain)
        return false;
    return std::all_of(m_photoDrawn.begin(), m_photoDrawn.end(), [](bool drawn) { return drawn; });
}

QString PreviewWindow::messageText() const {
    return m_message->isVisible() || !m_layout ? m_message->text() : QString();
}

QString PreviewWindow::checkText() const {
    return m_check->text();
}

QString PreviewWindow::cellToolTip(int index) const {
    if (!m_layout || index < 0 || index >= m_layout->cells.size())
        return {};
    QString text = previewCellToolTip(m_layout->cells.at(index), m_rows.value(index));
    if (photoUnreadable(index))
        text += tr("\nLa photo n'a pas pu être lue : sa case restera sans photo");
    return text;
}

QWidget* PreviewWindow::boardView() const {
    return m_view;
}

QRect PreviewWindow::cellRectInView(int index) const {
    if (!m_layout || index < 0 || index >= m_layout->cells.size())
        return {};
    return m_view->toView(m_layout->cells.at(index).rect).toAlignedRect();
}

void PreviewWindow::startRefresh() {
    if (m_job.isRunning()) {
        // The latest request wins: the running one stops and this one starts when it has.
        m_refreshAgain = true;
        m_stopRun->store(true);
        return;
    }
    m_refreshAgain = false;
    PreviewInputs inputs = m_source ? m_source() : PreviewInputs{};
    watchFolder(inputs.settings.PhotoFolder);
    if (inputs.rows.isEmpty()) {
        showMessage(kNoRowSelectedText);
        return;
    }
    // The photos already decoded, for the cells whose file has not changed since.
    const PreviewPictures pictures = m_pictures;
    // A run is stopped through a flag of its own rather than by cancelling the job, so that it
    // always returns and the next one starts from its end.
    m_stopRun = std::make_shared<std::atomic<bool>>(false);
    m_job.start(
        [inputs = std::move(inputs), pictures, stop = m_stopRun](const JobControl&) {
            return makePreviewRefresh(inputs, pictures,
                                      WorkControl{.isCancelled = [&stop] { return stop->load(); }});
        },
        [this](PreviewRefresh made) {
            if (m_refreshAgain || made.cancelled) {
                if (isVisible())
                    startRefresh();
                return;
            }
            showRefreshed(std::move(made));
        });
}

void PreviewWindow::showMessage(const QString& text) {
    m_layout.reset();
    m_rows.clear();
    m_keys.clear();
    m_photoDrawn.clear();
    m_cellsOfPath.clear();
    m_page = QImage();
    for (auto& [side, cache] : m_caches)
        cache->dropWaiting();
    QString shown = text;
    shown.replace(u'\r', u'\n');
    m_message->setText(shown);
    m_view->hide();
    m_message->show();
    m_check->clear();
    m_check->hide();
    ++m_refreshCount;
    checkSettled();
}

void PreviewWindow::showRefreshed(PreviewRefresh&& made) {
    if (made.failure) {
        showMessage(made.failure->message);
        return;
    }
    m_layout = std::move(made.layout);
    m_rows = std::move(made.rows);
    m_keys = std::move(made.keys);
    m_photoDrawn = std::move(made.photoDrawn);
    m_page = std::move(made.page);
    m_box = made.box;
    m_cellsOfPath.clear();
    for (int i = 0; i < m_layout->cells.size(); ++i)
        m_cellsOfPath[m_layout->cells.at(i).photoPath].append(i);
    // Only the photos of this board are kept (the caches keep more, within their limit).
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (m_cellsOfPath.contains(it.key()))
            ++it;
        else
            it = m_pictures.erase(it);
    }
    m_message->hide();
    m_message->clear();
    m_view->show();
    updateCheckLine();
    m_view->update();
    ++m_refreshCount;
    requestMissingPhotos();
    checkSettled();
}

void PreviewWindow::watchFolder(const QString& folder) {
    const QString wanted = QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
    if (wanted == m_watchedFolder)
        return;
    if (!m_watchedFolder.isEmpty())
        m_watcher.removePath(m_watchedFolder);
    m_watchedFolder = wanted;
    if (!wanted.isEmpty())
        m_watcher.addPath(wanted);
}

ThumbnailCache& PreviewWindow::cacheFor(int box) {
    std::unique_ptr<ThumbnailCache>& cache = m_caches[box];
    if (!cache) {
        // Transparent parts are kept: the cell draws the photo over the board's background.
        cache =
            std::make_unique<ThumbnailCache>(QSize(box, box), nullptr, ThumbnailTransparency::Kept);
        // A phone photo's own small picture is drawn first, the decoded photo over it after.
        cache->setShowsStandIns(true);
        connect(cache.get(), &ThumbnailCache::thumbnailReady, this,
                [this, box](const QString& path) { photoReady(box, path); });
    }
    return *cache;
}

void PreviewWindow::requestMissingPhotos() {
    for (auto& [side, cache] : m_caches)
        cache->dropWaiting(); // requests of earlier boards
    m_requests.reset(m_layout ? m_photoDrawn : std::vector<bool>());
    requestMorePhotos();
}

void PreviewWindow::requestMorePhotos() {
    if (!m_layout)
        return;
    ThumbnailCache& cache = cacheFor(m_box);
    if (m_requesting)
        return; // a photo already decoded, drawn from the loop below
    m_requesting = true;
    while (cache.pendingCount() < kFewRequestsWaiting && !m_requests.atEnd()) {
        for (int cell : m_requests.nextBatch()) {
            if (m_photoDrawn[size_t(cell)])
                continue;
            if (cache.isReady(m_keys.at(cell)))
                photoReady(m_box, m_keys.at(cell).path);
            else
                cache.thumbnail(m_keys.at(cell));
        }
    }
    m_requesting = false;
}

void PreviewWindow::photoReady(int box, const QString& path) {
    if (!m_layout || box != m_box)
        return;
    const auto cells = m_cellsOfPath.constFind(path);
    if (cells == m_cellsOfPath.constEnd())
        return;
    ThumbnailCache& cache = cacheFor(box);
    const ThumbnailKey key = m_keys.at(cells->first());
    if (!cache.isReady(key))
        return; // another version of the file; the folder watcher brings a refresh
    const Thumbnail* thumbnail = cache.thumbnail(key);
    m_pictures.insert(path, PreviewPicture{key, box, thumbnail->image, thumbnail->broken,
                                           thumbnail->provisional});
    for (int index : *cells) {
        if (m_photoDrawn[size_t(index)])
            continue;
        // A stand-in is drawn, but the cell waits for the decoded photo.
        m_photoDrawn[size_t(index)] = !thumbnail->provisional;
        if (!thumbnail->broken)
            redrawPreviewPhoto(m_page, *m_layout, index, fittedPicturePainter(thumbnail->image));
        m_view->updateCell(index);
    }
    if (thumbnail->broken)
        updateCheckLine();
    requestMorePhotos();
    checkSettled();
}

void PreviewWindow::updateCheckLine() {
    if (!m_layout)
        return;
    // What may be wrong with the board: both names from one column, suspect names by order, who
    // and what is left over by name, the photos that cannot be read.
    QString unpairedNames;
    QStringList unreadable;
    for (int i = 0; i < m_layout->cells.size(); ++i)
        if (photoUnreadable(i))
            unreadable.append(displayName(m_layout->cells.at(i).photoFile));
    unreadable.removeDuplicates();
    QStringList checks = {
        sameNameColumnsWarning(m_layout->settings), suspectPairsText(m_layout->suspectCount()),
        unpairedText(*m_layout, &unpairedNames), unreadablePhotosText(unreadable)};
    checks.removeAll(QString());
    const QString check = checks.join(tr(" ; ", "between two remarks of the check line"));
    m_check->setText(check);
    m_check->setToolTip(unpairedNames);
    m_check->setVisible(!check.isEmpty());
}

bool PreviewWindow::photoUnreadable(int cell) const {
    if (!m_layout || cell < 0 || cell >= m_layout->cells.size())
        return false;
    const auto picture = m_pictures.constFind(m_layout->cells.at(cell).photoPath);
    return picture != m_pictures.constEnd() && picture->broken && picture->key == m_keys.at(cell);
}

void PreviewWindow::checkSettled() {
    const bool settledNow = isSettled();
    if (settledNow && !m_wasSettled)
        emit settled();
    m_wasSettled = settledNow;
}

} // namespace vizaro
