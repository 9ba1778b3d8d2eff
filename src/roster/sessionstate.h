#pragma once
// The state of a picture day: the pupils in the roster's order, who is in front of the camera,
// who was photographed or absent, and which files of the watched folder were already taken. Every
// change is one line of a journal; replaying the journal gives the same state, so a session
// stopped at any moment goes on where it was. Pure; no file, no thread.
#include "roster/result.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace vizaro {

struct SessionPupil {
    QString familyName;
    QString firstName;
    QString code; // what the pupil's card holds
};

enum class PupilStatus { ToDo, Photographed, Absent };

// A shot filed: from the watched `source` to `target`, the earlier shot at `target` (if any)
// moved to `keptAs` first.
struct SessionShot {
    QString source;
    QString target;
    QString keptAs;
};

class SessionState {
public:
    explicit SessionState(QList<SessionPupil> pupils);

    const QList<SessionPupil>& pupils() const { return m_pupils; }
    // The pupil in front of the camera; -1 once past the last one (or with no pupil).
    int current() const { return m_current; }
    PupilStatus status(int pupil) const { return m_status.at(pupil); }
    // The shots filed for `pupil`, the first one first.
    int shotCount(int pupil) const { return m_shots.at(pupil); }
    // True for a file of the watched folder that was already taken (filed, or set aside).
    bool isTaken(const QString& source) const { return m_taken.contains(source); }
    // The pupils without a photo at the end: absent or never photographed, in the roster's order.
    QList<int> withoutPhoto() const;

    // The pupil whose code is `code` (typed by a scanner: spaces around it ignored), or nothing.
    std::optional<int> pupilWithCode(const QString& code) const;

    // The commands. Each returns the journal line of the change, or an empty text when nothing
    // changed (the same pupil chosen again, "previous" on the first one...).
    QString select(int pupil);
    QString next();
    QString previous();
    // The current pupil is absent (unless photographed already); the next one comes.
    QString markAbsent();
    // A shot of the current pupil, filed as `shot` says.
    QString recordShot(const SessionShot& shot);
    // The last shot recorded: the one filing a kill may have interrupted.
    const std::optional<SessionShot>& lastShot() const { return m_lastShot; }
    // A file of the watched folder set aside (a card, a file of another kind): never taken again.
    QString recordTaken(const QString& source);

    // The state a journal gives: its lines, each ended by a line feed, as the commands returned
    // them. A last line cut short by a kill (no line feed) is ignored. A failure names the first
    // line that cannot be read (a journal of another roster, or damaged).
    static Result<SessionState> replay(const QList<SessionPupil>& pupils,
                                       const QByteArray& journal);

private:
    QString moveTo(int pupil);
    bool apply(const QStringList& fields);

    QList<SessionPupil> m_pupils;
    QList<PupilStatus> m_status;
    QList<int> m_shots;
    QSet<QString> m_taken;
    std::optional<SessionShot> m_lastShot;
    int m_current = -1;
};

} // namespace vizaro
