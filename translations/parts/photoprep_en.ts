<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>ImageWorker</name>
    <message>
        <location filename="../../src/photoprep/imageworker.cpp" line="+201"/>
        <source>1 photo importée.</source>
        <translation>1 photo imported.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photos importées.</source>
        <translation>%1 photos imported.</translation>
    </message>
    <message numerus="yes">
        <location line="+5"/>
        <source>Importation arrêtée : %n photo(s) non traitée(s).</source>
        <translation>
            <numerusform>Import stopped: %n photo not processed.</numerusform>
            <numerusform>Import stopped: %n photos not processed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <location filename="../../src/ui/qtprompts.cpp" line="+23"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>vizaro::CropViewer</name>
    <message>
        <location filename="../../src/photoprep/cropviewer.cpp" line="+26"/>
        <source>Lecture en cours...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Image invalide</source>
        <translation>Invalid image</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucune image à recadrer</source>
        <translation>No image to crop</translation>
    </message>
</context>
<context>
    <name>vizaro::ImageManagerWindow</name>
    <message>
        <location filename="../../src/photoprep/imagemanagerwindow.h" line="+43"/>
        <source>Gestionnaire d&apos;images</source>
        <translation>Image manager</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1. Sélectionnez une image à recadrer<byte value="xd"/>2. Zoomez avec la molette dans l&apos;aperçu ci-dessous<byte value="xd"/>3. Ajustez la position de l&apos;image avec la souris<byte value="xd"/>4. Double-cliquez pour valider le recadrage</source>
        <translation>1. Select an image to crop<byte value="xd"/>2. Zoom with the mouse wheel in the preview below<byte value="xd"/>3. Move the image into place with the mouse<byte value="xd"/>4. Double-click to confirm the crop</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Utilisez les flèches ci-dessus<byte value="xd"/>pour faire pivoter la ou les images sélectionnées.</source>
        <translation>Use the arrows above<byte value="xd"/>to rotate the selected image(s).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choisissez un dossier et sélectionnez une ou plusieurs images</source>
        <translation>Choose a folder and select one or more images</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vous pouvez renommer l&apos;image (F2), la supprimer (DEL), la recadrer ou la faire pivoter</source>
        <translation>You can rename the image (F2), delete it (DEL), crop it or rotate it</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Vous pouvez supprimer les images (DEL) ou les faire pivoter</source>
        <translation>You can delete the images (DEL) or rotate them</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Nombre d&apos;images JPG / PNG : %1</source>
        <translation>JPG / PNG images: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 images sélectionnées</source>
        <translation>%1 images selected</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rotation en cours...</source>
        <translation>Rotating...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cadrage en cours...</source>
        <translation>Framing...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Nommer d&apos;après la liste (dans l&apos;ordre de prise de vue)</source>
        <translation>Name from the roster (in the order the photos were taken)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Importation en cours...</source>
        <translation>Importing...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importer dans ce dossier des photos d&apos;un téléphone (JPEG, PNG, HEIC, WebP)</source>
        <translation>Import phone photos into this folder (JPEG, PNG, HEIC, WebP)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Voulez-vous vraiment mettre l&apos;image « %1 » à la corbeille ?</source>
        <translation>Do you really want to move the image &quot;%1&quot; to the trash?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Voulez-vous vraiment mettre ces %1 images à la corbeille ?</source>
        <translation>Do you really want to move these %1 images to the trash?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ces images n&apos;ont pas pu être mises à la corbeille ; elles restent à leur place :<byte value="xd"/>%1</source>
        <translation>These images could not be moved to the trash; they stay where they are:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Pivoter de 90° sur la gauche</source>
        <translation>Rotate 90° to the left</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pivoter de 90° sur la droite</source>
        <translation>Rotate 90° to the right</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cadrer les photos sélectionnées sur les visages</source>
        <translation>Frame the selected photos on the faces</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Retour à la création du trombinoscope</source>
        <translation>Back to making the photo board</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Le recadrage n&apos;a pas pu être enregistré ; l&apos;image est restée telle qu&apos;elle était.<byte value="xd"/>%1</source>
        <translation>The crop could not be saved; the image was left as it was.<byte value="xd"/>%1</translation>
    </message>
    <message>
        <location filename="../../src/photoprep/imagemanagerwindow.cpp" line="+239"/>
        <source> (dossier illisible : %1)</source>
        <translation> (folder cannot be read: %1)</translation>
    </message>
    <message>
        <location filename="../../src/photoprep/imagemanagerwindow_layout.cpp" line="+90"/>
        <source>Choisissez le dossier des images</source>
        <translation>Choose the images folder</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Le dossier « %1 » n&apos;existe pas.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Importer…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../../src/photoprep/imagemanagerwindow_work.cpp" line="+70"/>
        <source>Photos à importer</source>
        <translation>Photos to import</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Photos (*.jpg *.jpeg *.png *.heic *.heif *.webp *.JPG *.JPEG *.PNG *.HEIC *.HEIF *.WEBP)</source>
        <translation>Photos (*.jpg *.jpeg *.png *.heic *.heif *.webp *.JPG *.JPEG *.PNG *.HEIC *.HEIF *.WEBP)</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vizaro::PhotoFolderModel</name>
    <message>
        <location filename="../../src/photoprep/photofoldermodel.cpp" line="+52"/>
        <source>Image PNG</source>
        <translation>PNG image</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Image JPEG</source>
        <translation>JPEG image</translation>
    </message>
    <message>
        <location line="+174"/>
        <source>%1
Type : %2
Taille : %3
Modifiée le : %4</source>
        <translation>%1
Type: %2
Size: %3
Modified: %4</translation>
    </message>
</context>
</TS>
