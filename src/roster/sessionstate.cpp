/*
 * Tracks a photo session over a fixed list of pupils: each pupil's status and shot count, the
 * current pupil (-1 once past the last), the set of taken source paths and the last shot. Each
 * changing call returns one tab-separated journal line, or an empty text when nothing changed and
 * nothing need be written. markAbsent and recordShot apply their own line through apply, so the
 * live state and a replayed one follow the same rules. replay rebuilds a state from the pupils and
 * the journal bytes by applying every complete line in order.
 */
#include "roster/sessionstate.h"

#include <QCoreApplication>
#include <QUrl>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SessionState)
};

// A path as one field of a journal line: tabs and line breaks cannot end it.
QString field(const QString& path) {
    // Percent-encodes all but letters, digits, the unreserved marks, '/' and space, so a tab, a
    // line break or '%' becomes %XX and the field stays ASCII; «a\tb» gives «a%09b». pathOf
    // reverses it.
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/ "));
}

QString pathOf(const QString& field) {
    return QUrl::fromPercentEncoding(field.toLatin1());
}

QString line(const QStringList& fields) {
    return fields.join(u'\t');
}

} // namespace

SessionState::SessionState(QList<SessionPupil> pupils)
    : m_pupils(std::move(pupils)), m_status(m_pupils.size(), PupilStatus::ToDo),
      m_shots(m_pupils.size(), 0), m_current(m_pupils.isEmpty() ? -1 : 0) {}

QList<int> SessionState::withoutPhoto() const {
    QList<int> missing;
    // Absent pupils count as without photo too: only Photographed ones are left out.
    for (int i = 0; i < m_pupils.size(); ++i)
        if (m_status.at(i) != PupilStatus::Photographed)
            missing.append(i);
    return missing;
}

std::optional<int> SessionState::pupilWithCode(const QString& code) const {
    // The code is trimmed but compared exactly with each pupil's stored code; the first match
    // wins, and a blank code matches none.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (int i = 0; i < m_pupils.size(); ++i)
        if (m_pupils.at(i).code == wanted)
            return i;
    return std::nullopt;
}

QString SessionState::moveTo(int pupil) {
    // Moving to the pupil already current writes no line.
    if (pupil == m_current)
        return {};
    m_current = pupil;
    return line({QStringLiteral("select"), QString::number(pupil)});
}

QString SessionState::select(int pupil) {
    if (pupil < 0 || pupil >= m_pupils.size())
        return {};
    return moveTo(pupil);
}

QString SessionState::next() {
    if (m_current < 0)
        return {};
    // After the last pupil the current becomes -1; from -1, next does nothing.
    return moveTo(m_current + 1 < m_pupils.size() ? m_current + 1 : -1);
}

QString SessionState::previous() {
    if (m_pupils.isEmpty() || m_current == 0)
        return {};
    // From -1 (past the end) previous goes back to the last pupil; at the first pupil it does
    // nothing.
    return moveTo(m_current < 0 ? int(m_pupils.size()) - 1 : m_current - 1);
}

QString SessionState::markAbsent() {
    if (m_current < 0)
        return {};
    const QString absent = line({QStringLiteral("absent"), QString::number(m_current)});
    // The status becomes Absent unless already Photographed, and the current moves on, e.g. from
    // pupil 2 of 3 to -1.
    apply(absent.split(u'\t'));
    return absent;
}

QString SessionState::recordShot(const SessionShot& shot) {
    if (m_current < 0)
        return {};
    const QString recorded = line({QStringLiteral("shot"), QString::number(m_current),
                                   field(shot.source), field(shot.target), field(shot.keptAs)});
    apply(recorded.split(u'\t'));
    return recorded;
}

QString SessionState::recordTaken(const QString& source) {
    // A source already taken, by this call or by a recorded shot, writes no second line.
    if (m_taken.contains(source))
        return {};
    m_taken.insert(source);
    return line({QStringLiteral("taken"), field(source)});
}

bool SessionState::apply(const QStringList& fields) {
    const QString& kind = fields.value(0);
    // Checked first, since field 1 of a taken line is an encoded path, not a pupil number.
    if (kind == u"taken" && fields.size() == 2) {
        m_taken.insert(pathOf(fields.at(1)));
        return true;
    }
    bool ok = false;
    const int pupil = fields.value(1).toInt(&ok);
    // -1 is accepted only by select, which can return to past-the-end; absent and shot need a real
    // pupil.
    const bool known = ok && pupil >= -1 && pupil < m_pupils.size();
    if (kind == u"select" && fields.size() == 2 && known) {
        m_current = pupil;
        return true;
    }
    if (!known || pupil < 0)
        return false;
    if (kind == u"absent" && fields.size() == 2) {
        if (m_status.at(pupil) != PupilStatus::Photographed)
            m_status[pupil] = PupilStatus::Absent;
        m_current = pupil + 1 < m_pupils.size() ? pupil + 1 : -1;
        return true;
    }
    if (kind == u"shot" && fields.size() == 5) {
        // A shot overrides an earlier Absent and adds to the pupil's count; its source also joins
        // the taken set.
        m_status[pupil] = PupilStatus::Photographed;
        ++m_shots[pupil];
        m_lastShot = SessionShot{pathOf(fields.at(2)), pathOf(fields.at(3)), pathOf(fields.at(4))};
        m_taken.insert(m_lastShot->source);
        return true;
    }
    // An unknown kind or a wrong field count is refused, which replay turns into a failure.
    return false;
}

Result<SessionState> SessionState::replay(const QList<SessionPupil>& pupils,
                                          const QByteArray& journal) {
    SessionState state(pupils);
    const QList<QByteArray> lines = journal.split('\n');
    // The text after the last line feed is a line the kill cut short, or nothing.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Blank lines are skipped, not refused.
        if (lines.at(i).isEmpty())
            continue;
        // The first refused line stops the replay; the message numbers lines from 1.
        if (!state.apply(QString::fromUtf8(lines.at(i)).split(u'\t')))
            return Failure{Text::tr("Ligne %1 du journal de la séance illisible : « %2 ».")
                               .arg(i + 1)
                               .arg(QString::fromUtf8(lines.at(i))),
                           {}};
    }
    return state;
}

} // namespace vizaro
