// What the image manager says at the end of a framing: counts and names in French, singular and
// plural, the photos with several faces, the photos not reached when the work was stopped.
#include "photoedit/portraitframing.h"

#include <gtest/gtest.h>

using namespace vizaro;

namespace {

// Wraps a PhotoFraming with only its kind and tight flag set as a successful Result, since the
// summary reads nothing else from a framed, left or faceless photo.
Result<PhotoFraming, FramingFailure> outcome(PhotoFraming::Kind kind, bool tight = false) {
    PhotoFraming framing;
    framing.kind = kind;
    framing.tight = tight;
    return framing;
}

} // namespace

// Each case adds its photos in order and compares the whole summary text. The lines come in a
// fixed order by kind, not by order of adding: in the last case s.jpg is added before v.jpg, yet
// the no-face line comes first, and s.jpg and t.jpg are then listed in the order they were added.
// A failure's message appears as it was given.
TEST(FramingReport, SummarySaysWhatWasDoneToWhichPhotos) {
    using Kind = PhotoFraming::Kind;
    const struct {
        std::vector<std::pair<QString, Result<PhotoFraming, FramingFailure>>> photos;
        // Photos the stopped run never got to; 0 adds no "Cadrage arrêté" line, and 1 or 3 picks
        // the singular or plural wording.
        int notReached;
        QString summary;
    } cases[] = {
        {{}, 0, "Aucune photo n'a été cadrée."},
        {{{"/a/x.jpg", outcome(Kind::Framed)}}, 0, "1 photo cadrée."},
        {{{"/a/x.jpg", outcome(Kind::Framed, true)},
          {"/a/y.jpg", outcome(Kind::Framed)},
          {"/a/z.png", outcome(Kind::LeftAsIs)}},
         0,
         "2 photos cadrées.\n1 photo déjà cadrée, laissée telle quelle.\n"
         "Serrée (visage trop près des bords) : x.jpg"},
        {{{"/a/x.jpg", outcome(Kind::Framed, true)},
          {"/a/y.jpg", outcome(Kind::Framed, true)},
          {"/a/p.jpg", outcome(Kind::LeftAsIs)},
          {"/a/q.jpg", outcome(Kind::LeftAsIs)},
          {"/a/v.jpg", outcome(Kind::NoFace)},
          {"/a/w.jpg", outcome(Kind::NoFace)},
          {"/a/r.jpg", FramingFailure{{"Impossible d'écrire r.jpg.", {}}, true}}},
         3,
         "2 photos cadrées.\n2 photos déjà cadrées, laissées telles quelles.\n"
         "Serrées (visages trop près des bords) : x.jpg, y.jpg\n"
         "Aucun visage trouvé, photos laissées telles quelles : v.jpg, w.jpg\n"
         "Impossible d'écrire r.jpg.\nCadrage arrêté : 3 photos n'ont pas été traitées."},
        {{{"/a/v.jpg", outcome(Kind::NoFace)}},
         1,
         "Aucune photo n'a été cadrée.\nAucun visage trouvé, photo laissée telle quelle : v.jpg\n"
         "Cadrage arrêté : 1 photo n'a pas été traitée."},
        {{{"/a/x.jpg", outcome(Kind::Framed)}, {"/a/s.jpg", outcome(Kind::SeveralFaces)}},
         0,
         "1 photo cadrée.\nPlusieurs visages, photo laissée telle quelle : s.jpg"},
        {{{"/a/s.jpg", outcome(Kind::SeveralFaces)},
          {"/a/v.jpg", outcome(Kind::NoFace)},
          {"/a/t.jpg", outcome(Kind::SeveralFaces)}},
         2,
         "Aucune photo n'a été cadrée.\nAucun visage trouvé, photo laissée telle quelle : v.jpg\n"
         "Plusieurs visages, photos laissées telles quelles : s.jpg, t.jpg\n"
         "Cadrage arrêté : 2 photos n'ont pas été traitées."},
    };
    for (const auto& c : cases) {
        FramingReport report;
        for (const auto& [path, result] : c.photos)
            report.add(path, result);
        // seen() counts every photo added, whatever its outcome, so the fourth case's failed r.jpg
        // makes it 7.
        EXPECT_EQ(report.seen(), int(c.photos.size()));
        // Set as a plain field after the photos are added and before summary() reads it.
        report.notReached = c.notReached;
        EXPECT_EQ(report.summary(), c.summary);
    }
}
