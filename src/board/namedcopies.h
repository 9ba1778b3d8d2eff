#pragma once
// The named copies of a run: each photo copied under its person's name ("NOM.Prénom.jpg") into
// the "Copies" folder beside the board. Any thread; one object per run.
#include "board/outputguard.h"

#include <QDir>
#include <QString>

namespace vizaro {

class NamedCopies {
public:
    // With `enabled`, makes the "Copies" folder beside `outputPath` (when missing); without it,
    // copy() does nothing. `runPhotos` are the run's photos, which a copy never replaces.
    NamedCopies(const QString& outputPath, bool enabled, const PhotoFileSet& runPhotos);
    // The same into `folder` itself (a class's folder inside "Copies" for a whole school).
    NamedCopies(const QDir& folder, bool enabled, const PhotoFileSet& runPhotos);

    // Copies the photo `source` as `copyName` in the folder, replacing an earlier copy, and
    // counts it written or skipped. A copy is skipped when its name would leave the folder,
    // when it would replace one of the run's photos, when the source is not a regular file or
    // when the copy fails (no half copy is left).
    void copy(const QString& source, const QString& copyName);

    int written() const { return m_written; }
    int skipped() const { return m_skipped; }

private:
    const bool m_enabled;
    const QDir m_folder;
    const PhotoFileSet& m_runPhotos;
    int m_written = 0;
    int m_skipped = 0;
};

} // namespace vizaro
