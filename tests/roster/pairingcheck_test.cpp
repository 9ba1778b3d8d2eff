// The pairing check: which photo names hold a name, how names are compared, and which pairs of a
// photo and a family name look wrong.
#include "roster/nativenames.h"
#include "roster/pairingcheck.h"
#include "roster/rostercreation.h"

#include <gtest/gtest.h>

using namespace vizaro;

TEST(NameKey, IgnoresCaseAccentsSpacesHyphensApostrophesAndSigns) {
    const struct {
        QString text;
        QString key;
    } cases[] = {
        {u"DUPONT"_qs, u"dupont"_qs},
        {u"Saint-Exupéry"_qs, u"saintexupery"_qs},
        {u"N'DIAYE"_qs, u"ndiaye"_qs},
        {u"N’Diaye"_qs, u"ndiaye"_qs},
        {u"Nʼdiaye"_qs, u"ndiaye"_qs},
        {u"VAN DER BERG"_qs, u"vanderberg"_qs},
        {u"d'ARC"_qs, u"darc"_qs},
        {u"  Le_Goff. "_qs, u"legoff"_qs},
        {u"ÇÀÉÈÊËÎÏÔÖÛÜŸ"_qs, u"caeeeeiioouuy"_qs},
        {u"Œdipe Lætitia Straße"_qs, u"oedipelaetitiastrasse"_qs},
        {u"Ø Łukasz Đorđe ılker"_qs, u"olukaszdordeilker"_qs},
        {u"ﬁnot"_qs, u"finot"_qs},        // ligature spelt out
        {u"Ele\u0300ve"_qs, u"eleve"_qs}, // accent stored apart
        {u"Photo 2"_qs, u"photo2"_qs},    // digits stay
        {u"P\xDCE9pin"_qs, u"pepin"_qs},  // a Windows-1252 byte of a file name
        {u"-- ' --"_qs, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameKey(c.text), c.key) << c.text.toStdString();
}

TEST(PhotoNameHoldsName, CameraCountersAndDatesHoldNoName) {
    const struct {
        QString file;
        bool holdsName;
    } cases[] = {
        {u"IMG_0042.jpg"_qs, false},
        {u"img0042.JPG"_qs, false},
        {u"DSC_1234.jpg"_qs, false},
        {u"DSCN0001.jpeg"_qs, false},
        {u"DSCF5678.jpg"_qs, false},
        {u"P1010001.jpg"_qs, false},
        {u"PA150001.JPG"_qs, false},
        {u"PXL_20240105_101203456.jpg"_qs, false},
        {u"IMG-20240105-WA0001.jpg"_qs, false},
        {u"IMG_20240105_101203_HDR.jpg"_qs, false},
        {u"WhatsApp Image 2024-01-05 at 10.12.03.jpeg"_qs, false},
        {u"Screenshot_20240105-101203.png"_qs, false},
        {u"Capture d'écran 2024-01-05 à 10.12.03.png"_qs, false},
        {u"photo (2).jpg"_qs, false},
        {u"Photo 12.jpg"_qs, false},
        {u"image-3.png"_qs, false},
        {u"IMG_0042 - Copie.jpg"_qs, false},
        {u"0042.jpg"_qs, false},
        {u"2024-01-05 10.12.03.jpg"_qs, false},
        {u"a.jpg"_qs, false}, // one letter is an initial, not a name
        {u"J. D.jpg"_qs, false},
        {u".jpg"_qs, false},
        {QString(), false},
        {u"DUPONT Jean.jpg"_qs, true},
        {u"Jean DUPONT.jpg"_qs, true},
        {u"dupont.jpg"_qs, true},
        {u"jean-dupont_2.jpg"_qs, true},
        {u"IMG_0042 Jean.jpg"_qs, true},
        {u"N'DIAYE Awa.JPG"_qs, true},
        {u"ÉLÈVE.jpg"_qs, true},
        {u"P\xDCE9pin.jpg"_qs, true}, // a non-UTF-8 name
        {u"DUPONT"_qs, true},         // without extension
        {u"Li.jpg"_qs, true},         // two letters are a name
        {u"NG Anh.jpg"_qs, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(photoNameHoldsName(c.file), c.holdsName) << displayName(c.file).toStdString();
}

TEST(PairLooksWrong, FamilyNameMustOccurInAPhotoNameThatHoldsOne) {
    const struct {
        QString file;
        QString family;
        bool wrong;
    } cases[] = {
        // Names that fit, however they are written.
        {u"DUPONT Jean.jpg"_qs, u"DUPONT"_qs, false},
        {u"dupont jean.jpg"_qs, u"Dupont"_qs, false},
        {u"Jean DUPONT.jpg"_qs, u"DUPONT"_qs, false}, // first name first
        {u"LE GALL Anne.jpg"_qs, u"LE GALL"_qs, false},
        {u"LE GOFF Anne.jpg"_qs, u"Le Goff"_qs, false},
        {u"Le_Goff_Anne.jpg"_qs, u"LE GOFF"_qs, false},
        {u"LEGOFF Anne.jpg"_qs, u"Le Goff"_qs, false},
        {u"N'DIAYE Awa.jpg"_qs, u"N'DIAYE"_qs, false},
        {u"NDIAYE Awa.jpg"_qs, u"N’Diaye"_qs, false},
        {u"Saint-Exupéry Antoine.jpg"_qs, u"SAINT-EXUPÉRY"_qs, false},
        {u"SAINT EXUPERY Antoine.jpg"_qs, u"Saint-Exupéry"_qs, false},
        {u"VAN DER BERG Piet.jpg"_qs, u"van der Berg"_qs, false},
        {u"VanDerBerg.jpg"_qs, u"VAN DER BERG"_qs, false},
        {u"D'ARC Jeanne.jpg"_qs, u"d'Arc"_qs, false},
        {u"darc-jeanne.png"_qs, u"d'ARC"_qs, false},
        {u"Élodie LEFÈVRE.jpeg"_qs, u"LEFEVRE"_qs, false},
        {u"LEFEVRE Elodie.jpg"_qs, u"Lefèvre"_qs, false},
        {u"P\xDCE9pin Louis.jpg"_qs, u"PÉPIN"_qs, false}, // a non-UTF-8 name
        {u"DUPONT Jean (2).jpg"_qs, u"DUPONT"_qs, false},
        // Photo names without a name raise nothing.
        {u"IMG_0042.jpg"_qs, u"DUPONT"_qs, false},
        {u"WhatsApp Image 2024-01-05 at 10.12.03.jpeg"_qs, u"DURAND"_qs, false},
        {u"P1010001.jpg"_qs, u"MARTIN"_qs, false},
        // A family name without letters or digits has nothing to compare.
        {u"DUPONT Jean.jpg"_qs, QString(), false},
        {u"DUPONT Jean.jpg"_qs, u" - "_qs, false},
        // Names under the wrong photo.
        {u"DUPONT Jean.jpg"_qs, u"DURAND"_qs, true},
        {u"Jean DUPONT.jpg"_qs, u"JEAN-PIERRE"_qs, true},
        {u"LE GALL Anne.jpg"_qs, u"LE GOFF"_qs, true},
        {u"N'DIAYE Awa.jpg"_qs, u"DIALLO"_qs, true},
        {u"Saint-Exupéry Antoine.jpg"_qs, u"SAINT-JUST"_qs, true},
        {u"IMG_0042 Jean.jpg"_qs, u"DUPONT"_qs, true},
        {u"P\xDCE9pin Louis.jpg"_qs, u"PAPIN"_qs, true},
        {u"dupont.jpg"_qs, u"DUPONTEL"_qs, true}, // a longer name is another name
        {u"Li.jpg"_qs, u"MARTIN"_qs, true},       // the shortest names count
        {u"Li.jpg"_qs, u"LI"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pairLooksWrong(c.file, c.family), c.wrong)
            << displayName(c.file).toStdString() << " / " << c.family.toStdString();
}

// A roster made from the photo names themselves pairs each photo with its own name: none of its
// pairs may look wrong, whatever the name.
TEST(PairLooksWrong, RosterMadeFromThePhotoNamesNeverRaises) {
    const QString files[] = {
        u"DUPONT Jean.jpg"_qs,
        u"dupont jean.jpg"_qs,
        u"LE GALL Anne-Marie.jpg"_qs,
        u"N'DIAYE Awa.jpg"_qs,
        u"d'arc jeanne.jpeg"_qs,
        u"Saint-Exupéry Antoine.jpg"_qs,
        u"VAN DER BERG Piet.jpg"_qs,
        u"Jean.DUPONT.jpg"_qs,
        u"MARTIN.jpg"_qs,
        u"Straße Hans.jpg"_qs,
        u"ılker Ayşe.jpg"_qs,
        u"Œdipe Roi.jpg"_qs,
        u"Ele\u0300ve Zoé.jpg"_qs,
        u"  espaces  autour .jpg"_qs,
        u"Marie_Curie.jpg"_qs,
        u"IMG_0042.jpg"_qs,
        u"P\xDCE9pin Louis.jpg"_qs,
        u"P\xDCC9PIN.jpg"_qs,
        u"ŉ Name.jpg"_qs,
        u"ﬁnot Léa.jpg"_qs,
    };
    for (const QString& file : files) {
        const PhotoName person = SplitPhotoName(photoBaseName(displayName(file)));
        EXPECT_FALSE(pairLooksWrong(file, person.family))
            << displayName(file).toStdString() << " / " << person.family.toStdString();
    }
}
