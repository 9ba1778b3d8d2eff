#pragma once
// Filing the shots of a picture day in the class folder: each shot under the pupil's name, the
// earlier shot of the same pupil kept under "Autres prises", a photographed card under "Cartes",
// a camera's raw file beside its photo. Nothing is ever replaced, and filing a shot again after
// a kill finishes what the kill interrupted without doing anything twice. Plain functions; any
// thread.
#include "roster/result.h"
#include "roster/sessionstate.h"

#include <QString>

namespace vizaro {

// Folder names on disk, the same in every language.
inline constexpr char16_t kOtherShotsFolder[] = u"Autres prises";
inline constexpr char16_t kCardsFolder[] = u"Cartes";

// Where the shot `source` of the pupil named `name` ("NOM Prénom") goes in `folder`: `target`
// "NOM Prénom.jpg" (".png" for a PNG, which stays one); when a shot is there already, `keptAs`,
// the first free "Autres prises/NOM Prénom (k).jpg" it moves to.
SessionShot planShot(const QString& source, const QString& folder, const QString& name);

// Files `shot`: the earlier shot moved to `keptAs` unless that was done, then the source
// imported at `target` (upright, in JPEG or PNG) unless it is there. A failure says why.
Result<void> fileShot(const SessionShot& shot);

// Copies a photographed card into `folder`/Cartes under its own name (" (2)"... when taken).
// Returns the copy's path.
Result<QString> fileCard(const QString& source, const QString& folder);

// Copies a raw file next to its photo's `target`, under the same name with the raw file's own
// extension ("NOM Prénom.CR2"); into "Autres prises" under a free name when that is taken.
// Returns the copy's path.
Result<QString> fileRawCompanion(const QString& raw, const QString& target);

} // namespace vizaro
