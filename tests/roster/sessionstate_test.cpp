// The state of a picture day and its journal: the commands move the current pupil as a
// photographer expects, and replaying the journal cut after any line (a kill at any moment)
// gives back the state the session had then.
#include "roster/sessionstate.h"

#include <gtest/gtest.h>

namespace vizaro {
namespace {

QList<SessionPupil> classOfFour() {
    return {{QStringLiteral("MARTIN"), QStringLiteral("Léa"), QStringLiteral("E-1")},
            {QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("E-2")},
            {QStringLiteral("BLANC"), QStringLiteral("Zoé"), QStringLiteral("E-3")},
            {QStringLiteral("ZOLA"), QStringLiteral("Émile"), QStringLiteral("E-4")}};
}

// What a state shows, to compare two states.
struct Seen {
    int current;
    QList<PupilStatus> statuses;
    QList<int> shots;
    QList<int> withoutPhoto;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(const SessionState& state) {
    Seen s{state.current(), {}, {}, state.withoutPhoto()};
    for (int i = 0; i < state.pupils().size(); ++i) {
        s.statuses.append(state.status(i));
        s.shots.append(state.shotCount(i));
    }
    return s;
}

TEST(SessionStateTest, CommandsMoveThePupilInFrontOfTheCamera) {
    SessionState state(classOfFour());
    EXPECT_EQ(state.current(), 0);
    EXPECT_TRUE(state.previous().isEmpty()); // nothing before the first
    EXPECT_FALSE(state.next().isEmpty());
    EXPECT_EQ(state.current(), 1);
    // A scanner's line: the code with its spaces; an unknown code chooses no one.
    EXPECT_EQ(state.pupilWithCode(QStringLiteral("  E-3 \r")), 2);
    EXPECT_EQ(state.pupilWithCode(QStringLiteral("E-9")), std::nullopt);
    EXPECT_EQ(state.pupilWithCode(QString()), std::nullopt);
    EXPECT_FALSE(state.select(3).isEmpty());
    EXPECT_TRUE(state.select(3).isEmpty()); // already in front
    EXPECT_TRUE(state.select(7).isEmpty());
    // The last one absent: past the end; "previous" comes back to the last one.
    EXPECT_FALSE(state.markAbsent().isEmpty());
    EXPECT_EQ(state.current(), -1);
    EXPECT_EQ(state.status(3), PupilStatus::Absent);
    EXPECT_TRUE(state.next().isEmpty());
    EXPECT_TRUE(state.recordShot({QStringLiteral("a.jpg"), QStringLiteral("x.jpg"), {}}).isEmpty());
    EXPECT_FALSE(state.previous().isEmpty());
    EXPECT_EQ(state.current(), 3);
    // An absent pupil who turns up after all is photographed; "absent" then changes nothing of
    // a photographed pupil's status.
    EXPECT_FALSE(state.recordShot({QStringLiteral("b.jpg"), QStringLiteral("ZOLA Émile.jpg"), {}})
                     .isEmpty());
    EXPECT_EQ(state.status(3), PupilStatus::Photographed);
    state.select(3);
    state.markAbsent();
    EXPECT_EQ(state.status(3), PupilStatus::Photographed);
    EXPECT_TRUE(state.isTaken(QStringLiteral("b.jpg")));
    EXPECT_FALSE(state.isTaken(QStringLiteral("a.jpg")));
    EXPECT_EQ(state.withoutPhoto(), (QList<int>{0, 1, 2}));

    SessionState empty({});
    EXPECT_EQ(empty.current(), -1);
    EXPECT_TRUE(empty.next().isEmpty());
    EXPECT_TRUE(empty.previous().isEmpty());
    EXPECT_TRUE(empty.markAbsent().isEmpty());
}

TEST(SessionStateTest, TheJournalCutAfterAnyLineGivesBackTheStateOfThatMoment) {
    SessionState state(classOfFour());
    QByteArray journal;
    QList<Seen> moments = {seen(state)};
    const auto keep = [&](const QString& line) {
        if (line.isEmpty())
            return;
        journal += line.toUtf8() + '\n';
        moments.append(seen(state));
    };
    // Names with a tab, a line feed and a percent sign: a journal line stays one line.
    const QString odd = QStringLiteral("/watch/IMG\t1\n%20.jpg");
    keep(state.recordShot(
        {QStringLiteral("/watch/IMG_0001.JPG"), QStringLiteral("/to/MARTIN Léa.jpg"), {}}));
    const SessionShot retake{odd, QStringLiteral("/to/MARTIN Léa.jpg"),
                             QStringLiteral("/to/Autres prises/MARTIN Léa (1).jpg")};
    keep(state.recordShot(retake));
    keep(state.recordTaken(QStringLiteral("/watch/card.jpg")));
    keep(state.recordTaken(QStringLiteral("/watch/card.jpg"))); // once only: no line
    keep(state.next());
    keep(state.markAbsent());
    keep(state.select(*state.pupilWithCode(QStringLiteral("E-4"))));
    keep(state.recordShot(
        {QStringLiteral("/watch/IMG_0002.HEIC"), QStringLiteral("/to/Z.jpg"), {}}));
    keep(state.next());
    keep(state.previous());
    ASSERT_EQ(journal.count('\n'), moments.size() - 1);
    EXPECT_EQ(seen(state).shots, (QList<int>{2, 0, 0, 1}));
    EXPECT_EQ(seen(state).withoutPhoto, (QList<int>{1, 2}));

    const QList<QByteArray> lines = journal.split('\n');
    QByteArray prefix;
    for (int cut = 0; cut < moments.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Result<SessionState> replayed = SessionState::replay(classOfFour(), prefix);
        ASSERT_TRUE(replayed) << replayed.error().message.toStdString();
        EXPECT_EQ(seen(*replayed), moments.at(cut));
        // The same with the next line half written when the session was killed.
        if (cut + 1 < moments.size()) {
            const QByteArray half = prefix + lines.at(cut).left(lines.at(cut).size() / 2);
            const Result<SessionState> cutShort = SessionState::replay(classOfFour(), half);
            ASSERT_TRUE(cutShort);
            EXPECT_EQ(seen(*cutShort), moments.at(cut));
            prefix += lines.at(cut) + '\n';
        }
    }
    const Result<SessionState> whole = SessionState::replay(classOfFour(), journal);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(whole->lastShot());
    EXPECT_EQ(whole->lastShot()->source, QStringLiteral("/watch/IMG_0002.HEIC"));
    const Result<SessionState> afterRetake =
        SessionState::replay(classOfFour(), journal.left(journal.indexOf("taken")));
    ASSERT_TRUE(afterRetake && afterRetake->lastShot());
    EXPECT_EQ(afterRetake->lastShot()->source, retake.source);
    EXPECT_EQ(afterRetake->lastShot()->keptAs, retake.keptAs);
    for (const QString& source :
         {QStringLiteral("/watch/IMG_0001.JPG"), odd, QStringLiteral("/watch/card.jpg"),
          QStringLiteral("/watch/IMG_0002.HEIC")})
        EXPECT_TRUE(whole->isTaken(source)) << source.toStdString();
}

TEST(SessionStateTest, RefusesAJournalItCannotRead) {
    const struct {
        const char* journal;
        const char* line;
    } cases[] = {
        {"select\t1\nselect\t9\n", "2"},       // a pupil of another roster
        {"shot\t0\tonly-one-path\tto\n", "1"}, // a field missing
        {"select\t1\nwhat\t1\n", "2"},         // a command it does not know
    };
    for (const auto& c : cases) {
        const Result<SessionState> replayed = SessionState::replay(classOfFour(), c.journal);
        ASSERT_FALSE(replayed) << c.journal;
        EXPECT_TRUE(replayed.error().message.contains(QStringLiteral("Ligne %1 ").arg(c.line)))
            << replayed.error().message.toStdString();
    }
}

} // namespace
} // namespace vizaro
