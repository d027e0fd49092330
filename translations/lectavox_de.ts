<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Actions</name>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>New Article</source>
        <translation>&amp;Neuer Artikel</translation>
    </message>
    <message>
        <source>Text File</source>
        <translation>&amp;Textdatei</translation>
    </message>
    <message>
        <source>Audio File</source>
        <translation>&amp;Audiodatei</translation>
    </message>
    <message>
        <source>Save All Articles as Text Files</source>
        <translation>Alle Artikel als Textdateien &amp;speichern</translation>
    </message>
    <message>
        <source>Speak Floppy e-File</source>
        <translation>Diskettendatei vorlesen</translation>
    </message>
    <message>
        <source>Append Current Article</source>
        <translation>Aktuellen Artikel anhängen</translation>
    </message>
    <message>
        <source>File &amp;Splitter Utility</source>
        <translation>Datei&amp;teiler</translation>
    </message>
    <message>
        <source>&amp;Batch File Converter</source>
        <translation>&amp;Stapelkonvertierung</translation>
    </message>
    <message>
        <source>E&amp;xit Lectavox</source>
        <translation>Lectavox &amp;beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Repeat Search</source>
        <translation>Suche wieder&amp;holen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Erse&amp;tzen</translation>
    </message>
    <message>
        <source>Set Article Title from Selected Text</source>
        <translation>Artikel&amp;titel aus der Auswahl</translation>
    </message>
    <message>
        <source>Delete Selected Article</source>
        <translation>Gewählten Artikel &amp;löschen</translation>
    </message>
    <message>
        <source>Delete All Articles</source>
        <translation>Alle Artikel lö&amp;schen</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>&amp;Lesezeichen setzen</translation>
    </message>
    <message>
        <source>Go To Bookmark</source>
        <translation>Zu Lese&amp;zeichen gehen</translation>
    </message>
    <message>
        <source>Increment Voice Speed</source>
        <translation>Sprechtempo &amp;erhöhen</translation>
    </message>
    <message>
        <source>Decrement Voice Speed</source>
        <translation>Sprechtempo &amp;senken</translation>
    </message>
    <message>
        <source>Increment Voice Pitch</source>
        <translation>Stimm&amp;höhe erhöhen</translation>
    </message>
    <message>
        <source>Decrement Voice Pitch</source>
        <translation>Stimmhöhe se&amp;nken</translation>
    </message>
    <message>
        <source>Reset Pitch and Speed</source>
        <translation>Höhe und Tempo &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Lectavox Options</source>
        <translation>&amp;Lectavox-Optionen</translation>
    </message>
    <message>
        <source>Voices and File Options</source>
        <translation>&amp;Stimmen und Dateien</translation>
    </message>
    <message>
        <source>&amp;Watch Clipboard</source>
        <translation>&amp;Zwischenablage beobachten</translation>
    </message>
    <message>
        <source>&amp;Single Article</source>
        <translation>&amp;Ein Artikel</translation>
    </message>
    <message>
        <source>&amp;Multi Article</source>
        <translation>&amp;Mehrere Artikel</translation>
    </message>
    <message>
        <source>&amp;Select Audio Device</source>
        <translation>&amp;Audiogerät wählen</translation>
    </message>
    <message>
        <source>&amp;Pronunciation Editor</source>
        <translation>&amp;Aussprache-Editor</translation>
    </message>
    <message>
        <source>Article Font / Text Size</source>
        <translation>Schrift&amp;art / Textgröße</translation>
    </message>
    <message>
        <source>Shortcut Setup</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>HotKey Setup</source>
        <translation>&amp;Globale Tasten</translation>
    </message>
    <message>
        <source>Move the caret with the spoken word (for braille displays)</source>
        <translation>&amp;Cursor folgt dem gesprochenen Wort (für Braillezeilen)</translation>
    </message>
    <message>
        <source>Tell Screen Readers What Happens</source>
        <translation>Bildschirmleser über Ereignisse informieren</translation>
    </message>
    <message>
        <source>Speak Current Article Aloud</source>
        <translation>Aktuellen Artikel &amp;vorlesen</translation>
    </message>
    <message>
        <source>Speak Current Article To File</source>
        <translation>Aktuellen Artikel in &amp;Datei sprechen</translation>
    </message>
    <message>
        <source>Speak from &amp;Cursor Aloud</source>
        <translation>Ab &amp;Cursor vorlesen</translation>
    </message>
    <message>
        <source>Speak Selected Text Aloud</source>
        <translation>Ausgewählten &amp;Text vorlesen</translation>
    </message>
    <message>
        <source>Proofread Selected Text</source>
        <translation>Markierten Text korrekturlesen</translation>
    </message>
    <message>
        <source>Speak All Articles &amp;Aloud</source>
        <translation>&amp;Alle Artikel vorlesen</translation>
    </message>
    <message>
        <source>Speak All Articles to &amp;File</source>
        <translation>Alle Artikel in Datei sprec&amp;hen</translation>
    </message>
    <message>
        <source>Speak Reverse Order</source>
        <translation>In umgekehrter &amp;Reihenfolge vorlesen</translation>
    </message>
    <message>
        <source>Loop Speak Current Article</source>
        <translation>Aktuellen Artikel in Schl&amp;eife</translation>
    </message>
    <message>
        <source>Loop Speak All Articles</source>
        <translation>Alle Artikel in Schle&amp;ife</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Skip Speaking Forward</source>
        <translation>Vor&amp;wärts springen</translation>
    </message>
    <message>
        <source>Skip Speaking Back</source>
        <translation>&amp;Zurück springen</translation>
    </message>
    <message>
        <source>S&amp;kip to Next Article</source>
        <translation>&amp;Nächster Artikel</translation>
    </message>
    <message>
        <source>Skip to &amp;Previous Article</source>
        <translation>V&amp;origer Artikel</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Speak Next Letter</source>
        <translation>Nächsten &amp;Buchstaben</translation>
    </message>
    <message>
        <source>Speak Previous Letter</source>
        <translation>Vorigen B&amp;uchstaben</translation>
    </message>
    <message>
        <source>Speak Next Word</source>
        <translation>Nächstes &amp;Wort</translation>
    </message>
    <message>
        <source>Speak Previous Word</source>
        <translation>Voriges W&amp;ort</translation>
    </message>
    <message>
        <source>Speak Next Line</source>
        <translation>Nächste &amp;Zeile</translation>
    </message>
    <message>
        <source>Speak Previous Line</source>
        <translation>Vorige Z&amp;eile</translation>
    </message>
    <message>
        <source>&amp;About Lectavox</source>
        <translation>Ü&amp;ber Lectavox</translation>
    </message>
    <message>
        <source>&amp;Save Article As</source>
        <translation>Artikel &amp;speichern unter</translation>
    </message>
    <message>
        <source>Pronunciation Editor</source>
        <translation>Aussprache-Editor</translation>
    </message>
    <message>
        <source>Speak Current Article</source>
        <translation>Aktuellen Artikel vorlesen</translation>
    </message>
    <message>
        <source>Speak from Cursor Aloud</source>
        <translation>Ab Cursor vorlesen</translation>
    </message>
    <message>
        <source>Look Up Definition</source>
        <translation>Bedeutung nachschlagen</translation>
    </message>
    <message>
        <source>Look Up in Thesaurus</source>
        <translation>Im Thesaurus nachschlagen</translation>
    </message>
    <message>
        <source>Display Character Codes</source>
        <translation>Zeichencodes anzeigen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Show &amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste zeigen</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>Ü&amp;ber</translation>
    </message>
</context>
<context>
    <name>ArticleListAccessible</name>
    <message>
        <source>Articles</source>
        <translation>Artikel</translation>
    </message>
</context>
<context>
    <name>ArticleOpening</name>
    <message>
        <source>Large documents are not loaded into Lectavox.  When speaking, text is read directly from the document. Lectavox places this limit because some windows systems can have resource problems with large documents. The program will still speak the document correctly, however you cannot see the text as it is spoken and some functions such as bookmarks will not work. You may want to split the file into smaller parts using the File-&gt;File Splitter Utility on the main menu.  </source>
        <translation>Große Dokumente werden nicht in Lectavox geladen.  Beim Sprechen wird der Text direkt aus dem Dokument gelesen. Lectavox setzt diese Grenze, weil manche Systeme mit großen Dokumenten an ihre Grenzen stoßen. Das Programm spricht das Dokument trotzdem richtig, doch Sie sehen den Text nicht, während er gesprochen wird, und manche Funktionen wie Lesezeichen wirken nicht. Sie können die Datei mit Datei-&gt;Dateiteiler im Hauptmenü in kleinere Teile teilen.  </translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>Permissions Exception. Lectavox cannot open the document because it is copy protected.</source>
        <translation>Fehlende Berechtigung. Lectavox kann das Dokument nicht öffnen, weil es kopiergeschützt ist.</translation>
    </message>
    <message>
        <source>File Open Exception: </source>
        <translation>Fehler beim Öffnen der Datei: </translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; exceeds the maximum size of a Lectavox article for display of text within the program. Instead of importing text from this document, an article will be created containing a reference to the document. This limitation on directly importing very large files helps prevent windows memory issues.

The article may be spoken (aloud and to audio file) provided the external file remains on your system. 

The File Splitter Utility (under the File menu) may be used to split large documents into smaller text files.  In Lectavox Multi-Article mode, you can then load the large document as several articles.

</source>
        <translation>Die Datei „%1“ ist größer, als ein Lectavox-Artikel zur Anzeige im Programm sein darf. Statt den Text des Dokuments zu importieren, wird ein Artikel angelegt, der auf das Dokument verweist. Diese Grenze beim Import sehr großer Dateien beugt Speicherproblemen vor.

Der Artikel kann gesprochen werden (laut und in eine Audiodatei), solange die Datei auf Ihrem System bleibt. 

Mit dem Dateiteiler (im Menü Datei) können Sie große Dokumente in kleinere Textdateien teilen.  Im Modus „Mehrere Artikel“ können Sie das große Dokument dann als mehrere Artikel laden.

</translation>
    </message>
    <message>
        <source>External File Information</source>
        <translation>Hinweis zu externen Dateien</translation>
    </message>
    <message>
        <source>Do not display this message in the future</source>
        <translation>Diese Meldung künftig nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>ArticleSaving</name>
    <message>
        <source>Select an article first</source>
        <translation>Wählen Sie zuerst einen Artikel</translation>
    </message>
    <message>
        <source>Save As is not supported for external files</source>
        <translation>„Speichern unter“ ist für externe Dateien nicht möglich</translation>
    </message>
    <message>
        <source>Article is empty</source>
        <translation>Der Artikel ist leer</translation>
    </message>
    <message>
        <source>Save Article As</source>
        <translation>Artikel speichern &amp;als</translation>
    </message>
    <message>
        <source>Text files (*.txt *.TXT)</source>
        <translation>Textdateien (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>The article could not be saved as %1: %2</source>
        <translation>Der Artikel konnte nicht als %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation>Gespeichert als %1</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Enter a directory for saving text files.  One text file will be created for each Lectavox article.</source>
        <translation>Geben Sie einen Ordner zum Speichern der Textdateien an.  Für jeden Lectavox-Artikel wird eine Textdatei angelegt.</translation>
    </message>
    <message>
        <source>These articles could not be saved:
</source>
        <translation>Diese Artikel konnten nicht gespeichert werden:
</translation>
    </message>
    <message>
        <source>%1 articles saved in %2</source>
        <translation>%1 Artikel gespeichert in %2</translation>
    </message>
</context>
<context>
    <name>ArticleSearch</name>
    <message>
        <source>The string %1 was not found</source>
        <translation>Die Zeichenfolge %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Replace this occurrence of %1?</source>
        <translation>Dieses Vorkommen von %1 ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Erse&amp;tzen</translation>
    </message>
    <message>
        <source>%1 occurrences replaced</source>
        <translation>%1 Vorkommen ersetzt</translation>
    </message>
</context>
<context>
    <name>BatchConverter</name>
    <message>
        <source>File list is empty.  Add at least one file to the list first</source>
        <translation>Die Dateiliste ist leer.  Fügen Sie zuerst mindestens eine Datei hinzu</translation>
    </message>
    <message>
        <source>Output Directory must be specified</source>
        <translation>Ein Ausgabeordner muss angegeben werden</translation>
    </message>
    <message>
        <source>Output Directory &quot;%1&quot; does not exist</source>
        <translation>Der Ausgabeordner „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>Output Directory &quot;%1&quot; cannot be written</source>
        <translation>In den Ausgabeordner „%1“ kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>ITunes playlist name cannot be blank.  Enter a playlist name for Lectavox to update with audio files.<byte value="xd"/>
Lectavox will create the playlist automatically if it does not exist.</source>
        <translation>Der Name der iTunes-Wiedergabeliste darf nicht leer sein.  Geben Sie eine Wiedergabeliste an, in die Lectavox die Audiodateien einträgt.<byte value="xd"/>
Lectavox legt die Wiedergabeliste selbst an, wenn es sie noch nicht gibt.</translation>
    </message>
    <message>
        <source>Lame Encoder DLL is not installed on your system</source>
        <translation>Der LAME-Encoder ist auf Ihrem System nicht installiert</translation>
    </message>
    <message>
        <source>Press Ok to continue with next file, or Cancel to abort</source>
        <translation>Drücken Sie OK, um mit der nächsten Datei fortzufahren, oder Abbrechen, um aufzuhören</translation>
    </message>
    <message>
        <source>A batch conversion is already running</source>
        <translation>Eine Stapelkonvertierung läuft bereits</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source>Voice: %1</source>
        <translation>Stimme: %1</translation>
    </message>
    <message>
        <source>Reading document</source>
        <translation>Dokument wird gelesen</translation>
    </message>
    <message>
        <source>%1 exists and is read-only</source>
        <translation>%1 existiert und ist schreibgeschützt</translation>
    </message>
    <message>
        <source>There is no voice &quot;%1&quot; to speak this file with</source>
        <translation>Es gibt keine Stimme „%1“, mit der diese Datei gesprochen werden kann</translation>
    </message>
    <message>
        <source>Wav Output: </source>
        <translation>WAV-Ausgabe: </translation>
    </message>
    <message>
        <source>Converting to %1</source>
        <translation>Umwandlung in %1</translation>
    </message>
    <message>
        <source>Writing wav file</source>
        <translation>WAV-Datei wird geschrieben</translation>
    </message>
    <message>
        <source>Preparing for %1</source>
        <translation>Vorbereitung für %1</translation>
    </message>
    <message>
        <source>%1 Output: </source>
        <translation>%1-Ausgabe: </translation>
    </message>
    <message>
        <source>The folder %1 cannot be written</source>
        <translation>In den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>ClipboardArticles</name>
    <message>
        <source>Lectavox Busy ...</source>
        <translation>Lectavox ist beschäftigt ...</translation>
    </message>
    <message>
        <source>In Single-Article mode, Lectavox cannot copy from 
the clipboard while text is being read.</source>
        <translation>Im Modus „Ein Artikel“ kann Lectavox nicht aus der 
Zwischenablage kopieren, während Text gelesen wird.</translation>
    </message>
    <message>
        <source>Do not show this dialog again</source>
        <translation>Dieses Fenster nicht mehr zeigen</translation>
    </message>
</context>
<context>
    <name>FileRunJob</name>
    <message>
        <source>The synchronized text could not be written: %1</source>
        <translation>Der synchronisierte Text konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The chapters could not be written: %1</source>
        <translation>Die Kapitel konnten nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>Directory:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Do not display this dialog in the future</source>
        <translation>Dieses Fenster künftig nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Output Directory cannot be blank</source>
        <translation>Der Ausgabeordner darf nicht leer sein</translation>
    </message>
    <message>
        <source>The directory %1 does not exist</source>
        <translation>Der Ordner %1 existiert nicht</translation>
    </message>
</context>
<context>
    <name>HotKeyText</name>
    <message>
        <source>You must select at least one of the Ctrl, Alt or Shift<byte value="xd"/>keys when using an alpha-numeric hot key</source>
        <translation>Für eine Buchstaben- oder Zifferntaste als globale Taste müssen Sie mindestens eine der Tasten Strg, Alt oder Umschalt<byte value="xd"/>wählen</translation>
    </message>
    <message>
        <source>Ctrl-%1 cannot be defined as a Lectavox hot key</source>
        <translation>Strg-%1 kann nicht als globale Lectavox-Taste festgelegt werden</translation>
    </message>
    <message>
        <source>Hotkeys for Proofread and Import actions must be different</source>
        <translation>Die globalen Tasten für Korrekturlesen und Importieren müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Proofread and Speak Text actions must be different</source>
        <translation>Die globalen Tasten für Korrekturlesen und Text sprechen müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Proofread and Pause/Resume actions must be different</source>
        <translation>Die globalen Tasten für Korrekturlesen und Pause/Fortsetzen müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Proofread and Stop Speaking actions must be different</source>
        <translation>Die globalen Tasten für Korrekturlesen und Sprechen beenden müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Import New and Speak Text actions must be different</source>
        <translation>Die globalen Tasten für Neu importieren und Text sprechen müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Import New and Pause/Resume actions must be different</source>
        <translation>Die globalen Tasten für Neu importieren und Pause/Fortsetzen müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Import New and Stop Speaking actions must be different</source>
        <translation>Die globalen Tasten für Neu importieren und Sprechen beenden müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Speak Text and Pause/Resume actions must be different</source>
        <translation>Die globalen Tasten für Text sprechen und Pause/Fortsetzen müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Speak Text and Stop Speaking actions must be different</source>
        <translation>Die globalen Tasten für Text sprechen und Sprechen beenden müssen sich unterscheiden</translation>
    </message>
    <message>
        <source>Hotkeys for Pause/Resume and Stop Speaking actions must be different</source>
        <translation>Die globalen Tasten für Pause/Fortsetzen und Sprechen beenden müssen sich unterscheiden</translation>
    </message>
</context>
<context>
    <name>LXConstants</name>
    <message>
        <source>File Size Exceeded</source>
        <translation>Dateigröße überschritten</translation>
    </message>
    <message>
        <source>Lectavox creates intermediate files when creating MP3 or WMA audio files.  For this audio file, an intermediate file has reached a maximum size supported by Lectavox.</source>
        <translation>Lectavox legt beim Erstellen von MP3- oder WMA-Dateien Zwischendateien an.  Bei dieser Audiodatei hat eine Zwischendatei die größte Größe erreicht, die Lectavox unterstützt.</translation>
    </message>
    <message>
        <source>Your disk is almost full.</source>
        <translation>Ihr Datenträger ist fast voll.</translation>
    </message>
    <message>
        <source>Lectavox has detected that your disk is almost full.  You must delete some files from your hard drive before writing additional audio files.</source>
        <translation>Lectavox hat festgestellt, dass Ihr Datenträger fast voll ist.  Löschen Sie einige Dateien, bevor Sie weitere Audiodateien schreiben.</translation>
    </message>
    <message>
        <source>You can use the File Splitter, under the Lectavox Options menu, to break this text into smaller pieces, and generate several smaller audio files instead of a single large one.</source>
        <translation>Mit dem Dateiteiler im Menü der Lectavox-Optionen können Sie diesen Text in kleinere Stücke teilen und statt einer großen mehrere kleinere Audiodateien erzeugen.</translation>
    </message>
    <message>
        <source>There are a couple things you can try to avoid this problem:</source>
        <translation>So können Sie dieses Problem vermeiden:</translation>
    </message>
    <message>
        <source>1. On the Lectavox File Options panel, avoid using large bitrate / sample rate combinations for the Bit / Sample Rate field.</source>
        <translation>1. Vermeiden Sie in den Dateioptionen von Lectavox große Kombinationen von Bitrate und Abtastrate im Feld Bit-/Abtastrate.</translation>
    </message>
    <message>
        <source>2. Always use Mono instead of Stereo, unless you have a specific need for stereo files.</source>
        <translation>2. Verwenden Sie Mono statt Stereo, sofern Sie nicht ausdrücklich Stereodateien brauchen.</translation>
    </message>
    <message>
        <source>3. Use the File Splitter, under the Lectavox Options menu, to break this text into smaller pieces, and generate several smaller audio files instead of a single large one.</source>
        <translation>3. Teilen Sie den Text mit dem Dateiteiler im Menü der Lectavox-Optionen in kleinere Stücke und erzeugen Sie statt einer großen mehrere kleinere Audiodateien.</translation>
    </message>
</context>
<context>
    <name>PauseSupportDialog</name>
    <message>
        <source>Automatic Pauses Not Supported</source>
        <translation>Automatische Pausen nicht unterstützt</translation>
    </message>
    <message>
        <source>Article Title:</source>
        <translation>Artikeltitel:</translation>
    </message>
    <message>
        <source>Voice:</source>
        <translation>Stimme:</translation>
    </message>
    <message>
        <source> pause tags are not supported by all speech engines, including versions 
of AT&amp;T prior to version 1.4.  Pause tags in the text will be ignored for this voice. 
 This includes all automatically generated and manually inserted pauses.

For help, contact the distributor of your speech engine.
Newer versions of many engines support pauses.</source>
        <translation>-Pausenmarken werden nicht von allen Sprachausgaben unterstützt, auch nicht von Versionen 
von AT&amp;T vor 1.4.  Pausenmarken im Text werden bei dieser Stimme übergangen. 
 Das gilt für alle automatisch erzeugten und von Hand eingefügten Pausen.

Hilfe erhalten Sie beim Anbieter Ihrer Sprachausgabe.
Neuere Versionen vieler Sprachausgaben unterstützen Pausen.</translation>
    </message>
    <message>
        <source>Disable this dialog in the future</source>
        <translation>Dieses Fenster künftig nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>QualityLists</name>
    <message>
        <source>encoded at %1 kbps</source>
        <translation>kodiert mit %1 kbit/s</translation>
    </message>
    <message>
        <source>Not available with Flite</source>
        <translation>Mit Flite nicht verfügbar</translation>
    </message>
    <message>
        <source>As fast as possible</source>
        <translation>So schnell wie möglich</translation>
    </message>
</context>
<context>
    <name>QuillonTools</name>
    <message>
        <source>WAVE_MAPPER</source>
        <translation>WAVE_MAPPER</translation>
    </message>
</context>
<context>
    <name>Reading</name>
    <message>
        <source>There is no article selected.  Select an article first.</source>
        <translation>Es ist kein Artikel ausgewählt.  Wählen Sie zuerst einen Artikel.</translation>
    </message>
    <message>
        <source>Select a voice from voice combo box</source>
        <translation>Wählen Sie eine Stimme im Stimmenfeld</translation>
    </message>
    <message>
        <source>A title is required for each article when creating multiple audio files</source>
        <translation>Beim Erstellen mehrerer Audiodateien braucht jeder Artikel einen Titel</translation>
    </message>
    <message>
        <source>Article 1 of %1</source>
        <translation>Artikel 1 von %1</translation>
    </message>
    <message>
        <source>Reading Selected Article</source>
        <translation>Ausgewählter Artikel wird gelesen</translation>
    </message>
    <message>
        <source>Article is empty</source>
        <translation>Der Artikel ist leer</translation>
    </message>
    <message>
        <source>File %1 not found</source>
        <translation>Datei %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Vorlesen</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>%1 wird gelesen</translation>
    </message>
    <message>
        <source>Output directory %1 is not valid</source>
        <translation>Der Ausgabeordner %1 ist ungültig</translation>
    </message>
    <message>
        <source>%1 to file %2</source>
        <translation>%1 in die Datei %2</translation>
    </message>
    <message>
        <source>%1 Output: </source>
        <translation>%1-Ausgabe: </translation>
    </message>
    <message>
        <source>Wav Output: </source>
        <translation>WAV-Ausgabe: </translation>
    </message>
    <message>
        <source>Article %1 of %2</source>
        <translation>Artikel %1 von %2</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Fortgesetzt</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause failed: </source>
        <translation>Pause fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Lectavox has detected that the Speech Engine is busy and cannot process this request.
<byte value="xd"/>Please try again shortly.</source>
        <translation>Lectavox hat festgestellt, dass die Sprachausgabe beschäftigt ist und diese Anfrage nicht bearbeiten kann.
<byte value="xd"/>Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>Audio Reset Failed: </source>
        <translation>Zurücksetzen der Audioausgabe fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Skip Failed: </source>
        <translation>Weiterspringen fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Output Directory %1 does not exist.</source>
        <translation>Der Ausgabeordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>A title is required to output speech to a file<byte value="xd"/><byte value="xd"/>In Single Article mode, you can use the Generate<byte value="xd"/>Default Article Titles option to generate titles<byte value="xd"/>automatically</source>
        <translation>Zum Sprechen in eine Datei ist ein Titel nötig<byte value="xd"/><byte value="xd"/>Im Modus „Ein Artikel“ können Sie mit der Option<byte value="xd"/>„Standardtitel für Artikel erzeugen“ Titel<byte value="xd"/>automatisch erzeugen lassen</translation>
    </message>
    <message>
        <source>Check if the file &apos;%1&apos; is already open by another application.</source>
        <translation>Prüfen Sie, ob die Datei &apos;%1&apos; bereits in einem anderen Programm geöffnet ist.</translation>
    </message>
    <message>
        <source>Top of article reached</source>
        <translation>Anfang des Artikels erreicht</translation>
    </message>
    <message>
        <source>File Open Exception: </source>
        <translation>Fehler beim Öffnen der Datei: </translation>
    </message>
</context>
<context>
    <name>SavedFileNotice</name>
    <message>
        <source>Open Fo&amp;lder</source>
        <translation>&amp;Ordner öffnen</translation>
    </message>
    <message>
        <source>Open the folder of the saved file</source>
        <translation>Den Ordner der gespeicherten Datei öffnen</translation>
    </message>
    <message>
        <source>Saved %1 in %2</source>
        <translation>%1 gespeichert in %2</translation>
    </message>
</context>
<context>
    <name>SpeakToFile</name>
    <message>
        <source>PostPlay Exception: </source>
        <translation>Fehler nach dem Sprechen: </translation>
    </message>
    <message>
        <source>Output Directory (%1) does not exist</source>
        <translation>Der Ausgabeordner (%1) existiert nicht</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Datei existiert</translation>
    </message>
    <message>
        <source>The target audio file
%1
already exists.  Do you want to overwrite the file ?</source>
        <translation>Die Audiodatei
%1
existiert bereits.  Möchten Sie die Datei überschreiben?</translation>
    </message>
    <message>
        <source>Do not display this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>Confirm Output Directory</source>
        <translation>Ausgabeordner bestätigen</translation>
    </message>
    <message>
        <source>Your audio file(s) will be written to the directory  below.  Press OK to confirm,  or choose a different directory. </source>
        <translation>Ihre Audiodatei(en) werden in den unten stehenden Ordner geschrieben.  Drücken Sie OK zum Bestätigen, oder wählen Sie einen anderen Ordner. </translation>
    </message>
    <message>
        <source>The directory can also be set on the File Options panel.  See Voices and File Options under the Options menu.</source>
        <translation>Der Ordner lässt sich auch auf der Seite Dateioptionen festlegen.  Siehe „Stimmen und Dateioptionen“ im Menü Optionen.</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>No speech engine was found.</source>
        <translation>Es wurde keine Sprachausgabe gefunden.</translation>
    </message>
    <message>
        <source>older speech interface</source>
        <translation>ältere Sprachschnittstelle</translation>
    </message>
    <message>
        <source>newer speech interface</source>
        <translation>neuere Sprachschnittstelle</translation>
    </message>
    <message>
        <source>1 voice</source>
        <translation>1 Stimme</translation>
    </message>
    <message>
        <source>%1 voices</source>
        <translation>%1 Stimmen</translation>
    </message>
    <message>
        <source>Speech engines</source>
        <translation>Sprachausgaben</translation>
    </message>
    <message>
        <source>Libraries</source>
        <translation>Bibliotheken</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>About Lectavox</source>
        <translation>Über Lectavox</translation>
    </message>
    <message>
        <source>A text-to-speech reader.</source>
        <translation>Ein Programm, das Texte vorliest.</translation>
    </message>
    <message>
        <source>&amp;Engines and libraries:</source>
        <translation>&amp;Sprachausgaben und Bibliotheken:</translation>
    </message>
    <message>
        <source>%1: %2, %3</source>
        <translation>%1: %2, %3</translation>
    </message>
    <message>
        <source>%1 %2, %3: %4</source>
        <translation>%1 %2, %3: %4</translation>
    </message>
</context>
<context>
    <name>TAddBookmarkForm</name>
    <message>
        <source>Add Bookmark</source>
        <translation>Lesezeichen setzen</translation>
    </message>
    <message>
        <source>&amp;Bookmark:</source>
        <translation>&amp;Lesezeichen:</translation>
    </message>
</context>
<context>
    <name>TBaseAudioEncoder</name>
    <message>
        <source>MP3</source>
        <translation>MP3</translation>
    </message>
    <message>
        <source>WMA</source>
        <translation>WMA</translation>
    </message>
    <message>
        <source>wav</source>
        <translation>wav</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Output Directory (%1) does not exist</source>
        <translation>Der Ausgabeordner (%1) existiert nicht</translation>
    </message>
    <message>
        <source>Error creating temporary directory: %1</source>
        <translation>Fehler beim Anlegen des temporären Ordners: %1</translation>
    </message>
</context>
<context>
    <name>TBasePrefForm</name>
    <message>
        <source>Setting Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Option pages</source>
        <translation>Seiten der Optionen</translation>
    </message>
</context>
<context>
    <name>TBatchTTSForm</name>
    <message>
        <source>Batch File Converter</source>
        <translation>Stapelkonvertierung</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Umzuwandelnde Dateien</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>Dateien &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove Selected</source>
        <translation>Ausgewählte &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove A&amp;ll</source>
        <translation>&amp;Alle entfernen</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Umwandeln</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>Du&amp;rchsuchen</translation>
    </message>
    <message>
        <source>Choose the output directory</source>
        <translation>Den Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>&amp;Output Directory:</source>
        <translation>Ausgabe&amp;ordner:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Unicode</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufällig</translation>
    </message>
    <message>
        <source>Round Robin</source>
        <translation>Der Reihe nach</translation>
    </message>
    <message>
        <source>Audio &amp;Quality:</source>
        <translation>Audio&amp;qualität:</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>&amp;Stimme:</translation>
    </message>
    <message>
        <source>&amp;PDF Text Encoding:</source>
        <translation>&amp;PDF-Textkodierung:</translation>
    </message>
    <message>
        <source>Audio File &amp;Format:</source>
        <translation>Audiodatei&amp;format:</translation>
    </message>
    <message>
        <source>Voice &amp;Selection</source>
        <translation>Stimmen&amp;wahl</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Name der Wiedergabeliste</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; has 0 length</source>
        <translation>Die Datei „%1“ ist leer</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Select one or more files to be cleared</source>
        <translation>Wählen Sie eine oder mehrere Dateien zum Entfernen aus</translation>
    </message>
    <message>
        <source>This will remove all files from the Batch Conversion list.  Press OK to continue</source>
        <translation>Damit werden alle Dateien aus der Liste der Stapelkonvertierung entfernt.  Drücken Sie OK, um fortzufahren</translation>
    </message>
    <message>
        <source>Output Directory</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>%1 files converted, %2 failed</source>
        <translation>%1 Dateien umgewandelt, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>1 file converted, %1 failed</source>
        <translation>1 Datei umgewandelt, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1, in %2</source>
        <translation>%1, in %2</translation>
    </message>
    <message>
        <source>%1: %2 in %3</source>
        <translation>%1: %2 in %3</translation>
    </message>
    <message>
        <source>F&amp;iles to convert:</source>
        <translation>&amp;Dateien zum Umwandeln:</translation>
    </message>
    <message>
        <source>Add MP3 files to a pla&amp;ylist:</source>
        <translation>MP3-Dateien in eine Wiedergabe&amp;liste eintragen:</translation>
    </message>
</context>
<context>
    <name>TBatchWorkingDialog</name>
    <message>
        <source>Batch Conversion Status</source>
        <translation>Stand der Stapelkonvertierung</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Processing cancel request ...</source>
        <translation>Abbruch wird ausgeführt ...</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Geschrieben: %1</translation>
    </message>
</context>
<context>
    <name>TCB_PromptForm</name>
    <message>
        <source>Copy Clipboard to Speech Buffer ?</source>
        <translation>Zwischenablage in den Sprechpuffer kopieren?</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Append</source>
        <translation>&amp;Anhängen</translation>
    </message>
    <message>
        <source>Append text to current article</source>
        <translation>Text an den aktuellen Artikel anhängen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel clipboard copy to Lectavox</source>
        <translation>Das Kopieren der Zwischenablage nach Lectavox abbrechen</translation>
    </message>
    <message>
        <source>&amp;Watch Clipboard</source>
        <translation>&amp;Zwischenablage beobachten</translation>
    </message>
    <message>
        <source>Watch Clipboard controls whether Lectavox monitors the clipboard for changes.  If you uncheck the option here, use the Clipboard Options panel under Lectavox options to re-enable the clipboard.</source>
        <translation>„Zwischenablage beobachten“ legt fest, ob Lectavox die Zwischenablage auf Änderungen überwacht.  Wenn Sie die Option hier ausschalten, schalten Sie sie in den Lectavox-Optionen auf der Seite Zwischenablage wieder ein.</translation>
    </message>
    <message>
        <source> characters</source>
        <translation> Zeichen</translation>
    </message>
    <message>
        <source>Ignore Clipboard Text lets you set a minimum length for clipboard text read by Lectavox.  This allows you to use the clipboard for routine cut and paste operations without receiving clipboard notifications.</source>
        <translation>Mit „Text der Zwischenablage übergehen“ legen Sie eine Mindestlänge für den Text fest, den Lectavox aus der Zwischenablage liest.  So können Sie die Zwischenablage für gewöhnliches Ausschneiden und Einfügen nutzen, ohne Meldungen zu erhalten.</translation>
    </message>
    <message>
        <source>&amp;Ignore Clipboard Text less than</source>
        <translation>Text der Zwischenablage &amp;übergehen unter</translation>
    </message>
    <message>
        <source> seconds</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <source>Display Prompt allows you to configure the length of time this dialog will be displayed before automatically closing.</source>
        <translation>„Abfrage anzeigen für“ legt fest, wie lange dieses Fenster angezeigt wird, bevor es sich selbst schließt.</translation>
    </message>
    <message>
        <source>&amp;Display Prompt for</source>
        <translation>Abfrage anzeigen &amp;für</translation>
    </message>
    <message>
        <source>&amp;More Info</source>
        <translation>&amp;Mehr Informationen</translation>
    </message>
    <message>
        <source>Hide Detail &lt;&lt;</source>
        <translation>Details ausblenden &lt;&lt;</translation>
    </message>
    <message>
        <source>Show Details &gt;&gt;</source>
        <translation>Details einblenden &gt;&gt;</translation>
    </message>
    <message>
        <source>Current Mode is Multi-Article Mode</source>
        <translation>Aktueller Modus: mehrere Artikel</translation>
    </message>
    <message>
        <source>Current Mode is Single-Article Mode</source>
        <translation>Aktueller Modus: ein Artikel</translation>
    </message>
    <message>
        <source>Add new article</source>
        <translation>Neuen Artikel hinzufügen</translation>
    </message>
    <message>
        <source>Overwrite current article</source>
        <translation>Aktuellen Artikel überschreiben</translation>
    </message>
    <message>
        <source>Hold the mouse over each option for help on what the option does</source>
        <translation>Halten Sie die Maus über eine Option, um Hilfe zu ihr zu erhalten</translation>
    </message>
    <message>
        <source>Closes in %1 s</source>
        <translation>Schließt in %1 s</translation>
    </message>
</context>
<context>
    <name>TDocParser</name>
    <message>
        <source>Another document is being converted; try again when it is done</source>
        <translation>Ein anderes Dokument wird gerade umgewandelt; versuchen Sie es erneut, wenn es fertig ist</translation>
    </message>
    <message>
        <source>Cannot write file %1: %2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a document</source>
        <translation>%1 ist ein Ordner, kein Dokument</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large to convert (over %2 MB)</source>
        <translation>%1 ist zu groß zum Umwandeln (über %2 MB)</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>Die Datei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>is a folder, not a document</source>
        <translation>ist ein Ordner, kein Dokument</translation>
    </message>
    <message>
        <source>file not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>is not a regular file (a pipe, socket or device)</source>
        <translation>ist keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)</translation>
    </message>
    <message>
        <source>%1 is no EPUB book: its container names no package</source>
        <translation>%1 ist kein EPUB-Buch: sein Container nennt kein Paket</translation>
    </message>
    <message>
        <source>%1: the book&apos;s package is damaged (%2)</source>
        <translation>%1: Das Paket des Buches ist beschädigt (%2)</translation>
    </message>
    <message>
        <source>%1: the book lists no chapters to read</source>
        <translation>%1: Das Buch nennt keine Kapitel zum Lesen</translation>
    </message>
    <message>
        <source>PDFToText utility not found</source>
        <translation>Das Programm pdftotext wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The RTF document is nested too deeply (more than %1 groups)</source>
        <translation>Das RTF-Dokument ist zu tief verschachtelt (mehr als %1 Gruppen)</translation>
    </message>
    <message>
        <source>The file is no RTF document</source>
        <translation>Die Datei ist kein RTF-Dokument</translation>
    </message>
    <message>
        <source>The document&apos;s %1 is damaged (%2 at line %3)</source>
        <translation>%1 des Dokuments ist beschädigt (%2 in Zeile %3)</translation>
    </message>
    <message>
        <source>Word 97-2003 documents (.doc) need antiword, which is not installed</source>
        <translation>Word-97–2003-Dokumente (.doc) brauchen antiword, das nicht installiert ist</translation>
    </message>
    <message>
        <source>antiword cannot read %1: %2</source>
        <translation>antiword kann %1 nicht lesen: %2</translation>
    </message>
    <message>
        <source>antiword could not be started</source>
        <translation>antiword konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>antiword crashed while reading %1</source>
        <translation>antiword ist beim Lesen von %1 abgestürzt</translation>
    </message>
    <message>
        <source>antiword took too long to read %1 and was stopped</source>
        <translation>antiword brauchte zu lange für %1 und wurde angehalten</translation>
    </message>
    <message>
        <source>%1 holds more text than can be converted</source>
        <translation>%1 enthält mehr Text, als umgewandelt werden kann</translation>
    </message>
    <message>
        <source>%1 is a zip archive but no Word or OpenDocument text</source>
        <translation>%1 ist ein ZIP-Archiv, aber kein Word- oder OpenDocument-Text</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 ist leer</translation>
    </message>
    <message>
        <source>%1 is no Word document (.docx, .odt, .doc or RTF) by its content</source>
        <translation>%1 ist dem Inhalt nach kein Word-Dokument (.docx, .odt, .doc oder RTF)</translation>
    </message>
    <message>
        <source>%1 cannot be read as a zip archive (%2): the file is damaged, incomplete or of another type</source>
        <translation>%1 kann nicht als ZIP-Archiv gelesen werden (%2): Die Datei ist beschädigt, unvollständig oder von anderer Art</translation>
    </message>
    <message>
        <source>%1 lacks its part &quot;%2&quot;</source>
        <translation>%1 fehlt der Teil „%2“</translation>
    </message>
    <message>
        <source>%1: the part &quot;%2&quot; cannot be read (%3)</source>
        <translation>%1: Der Teil „%2“ kann nicht gelesen werden (%3)</translation>
    </message>
    <message>
        <source>%1: the part &quot;%2&quot; is damaged (%3)</source>
        <translation>%1: Der Teil „%2“ ist beschädigt (%3)</translation>
    </message>
</context>
<context>
    <name>TFileOpenFilterHelper</name>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>Word files</source>
        <translation>Word-Dateien</translation>
    </message>
    <message>
        <source>RTF files</source>
        <translation>RTF-Dateien</translation>
    </message>
    <message>
        <source>PDF files</source>
        <translation>PDF-Dateien</translation>
    </message>
    <message>
        <source>PDF Files - Default Encoding</source>
        <translation>PDF-Dateien – Standardkodierung</translation>
    </message>
    <message>
        <source>PDF Files - Unicode</source>
        <translation>PDF-Dateien – Unicode</translation>
    </message>
    <message>
        <source>HTML files</source>
        <translation>HTML-Dateien</translation>
    </message>
    <message>
        <source>EPUB books</source>
        <translation>EPUB-Bücher</translation>
    </message>
</context>
<context>
    <name>TFileSplitterClass_2</name>
    <message>
        <source>File Splitter Utility</source>
        <translation>Dateiteiler</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>D&amp;urchsuchen</translation>
    </message>
    <message>
        <source>Browse for the input file</source>
        <translation>Nach der Eingabedatei suchen</translation>
    </message>
    <message>
        <source>&amp;Input File Path:</source>
        <translation>&amp;Pfad der Eingabedatei:</translation>
    </message>
    <message>
        <source>B&amp;rowse</source>
        <translation>Durch&amp;suchen</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Nach dem Ausgabeordner suchen</translation>
    </message>
    <message>
        <source>&amp;Output File Directory:</source>
        <translation>&amp;Ausgabeordner:</translation>
    </message>
    <message>
        <source>Base Output &amp;Filename:</source>
        <translation>&amp;Grundname der Ausgabedateien:</translation>
    </message>
    <message>
        <source>(Defaults to Input File Name)</source>
        <translation>(Vorgabe: Name der Eingabedatei)</translation>
    </message>
    <message>
        <source>Starting Output File Se&amp;quence Number:</source>
        <translation>Erste &amp;Nummer der Ausgabedateien:</translation>
    </message>
    <message>
        <source>Output File Naming</source>
        <translation>Benennung der Ausgabedateien</translation>
    </message>
    <message>
        <source>Sequence Number &amp;After Filename</source>
        <translation>Nummer &amp;hinter dem Dateinamen</translation>
    </message>
    <message>
        <source>Sequence Number Before Fi&amp;lename</source>
        <translation>Nummer v&amp;or dem Dateinamen</translation>
    </message>
    <message>
        <source>Split Method</source>
        <translation>Teilungsart</translation>
    </message>
    <message>
        <source>By Output &amp;Target File Size</source>
        <translation>Nach &amp;Zielgröße der Dateien</translation>
    </message>
    <message>
        <source>By Specified &amp;Strings in Input File</source>
        <translation>An angegebenen Zeich&amp;enfolgen der Eingabedatei</translation>
    </message>
    <message>
        <source>Target Output File Si&amp;ze:</source>
        <translation>Zie&amp;lgröße der Ausgabedateien:</translation>
    </message>
    <message>
        <source>(Kilobytes)</source>
        <translation>(Kilobyte)</translation>
    </message>
    <message>
        <source>Comma &amp;delimited list of strings:</source>
        <translation>&amp;Kommagetrennte Liste von Zeichenfolgen:</translation>
    </message>
    <message>
        <source>Splitting progress</source>
        <translation>Fortschritt der Teilung</translation>
    </message>
    <message>
        <source>Splitter status</source>
        <translation>Stand der Teilung</translation>
    </message>
    <message>
        <source>S&amp;plit</source>
        <translation>&amp;Teilen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Input File</source>
        <translation>Eingabedatei</translation>
    </message>
    <message>
        <source>Output File Directory</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Input File Name is required</source>
        <translation>Der Name der Eingabedatei fehlt</translation>
    </message>
    <message>
        <source>Input File %1 does not exist</source>
        <translation>Die Eingabedatei %1 existiert nicht</translation>
    </message>
    <message>
        <source>Output File Directory is required</source>
        <translation>Der Ausgabeordner fehlt</translation>
    </message>
    <message>
        <source>Output Directory %1 does not exist</source>
        <translation>Der Ausgabeordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Starting Output File Sequence is required</source>
        <translation>Die erste Nummer der Ausgabedateien fehlt</translation>
    </message>
    <message>
        <source>Target File Size is required</source>
        <translation>Die Zielgröße fehlt</translation>
    </message>
    <message>
        <source>Target File Size must be greater than 0</source>
        <translation>Die Zielgröße muss größer als 0 sein</translation>
    </message>
    <message>
        <source>Converting to Text ...</source>
        <translation>Umwandlung in Text ...</translation>
    </message>
    <message>
        <source>Counting the pieces ...</source>
        <translation>Die Stücke werden gezählt ...</translation>
    </message>
    <message>
        <source>Splitting ...</source>
        <translation>Teilung läuft ...</translation>
    </message>
    <message>
        <source>Splitting stopped: %1 complete files were written</source>
        <translation>Teilung angehalten: %1 vollständige Dateien wurden geschrieben</translation>
    </message>
    <message>
        <source>%1 will be split into (approximately) %2 files.</source>
        <translation>%1 wird in (ungefähr) %2 Dateien geteilt.</translation>
    </message>
    <message>
        <source>%1 will be split into %2 files.</source>
        <translation>%1 wird in %2 Dateien geteilt.</translation>
    </message>
    <message>
        <source>%1 was split into %2 files.</source>
        <translation>%1 wurde in %2 Dateien geteilt.</translation>
    </message>
    <message>
        <source>Stopping ...</source>
        <translation>Wird angehalten ...</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Save Article As</source>
        <translation>Artikel speichern &amp;als</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Insert Pause</source>
        <translation>&amp;Pause einfügen</translation>
    </message>
    <message>
        <source>Insert Voice Change</source>
        <translation>Stimm&amp;wechsel einfügen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Speak</source>
        <translation>&amp;Sprechen</translation>
    </message>
    <message>
        <source>Skip Speaking Forward</source>
        <translation>Vor&amp;wärts springen</translation>
    </message>
    <message>
        <source>Skip Speaking Back</source>
        <translation>&amp;Zurück springen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>No text is selected in the program in front</source>
        <translation>Im Programm im Vordergrund ist kein Text markiert</translation>
    </message>
    <message>
        <source>Lectavox Import</source>
        <translation>Lectavox-Import</translation>
    </message>
    <message>
        <source>Lectavox has imported your article.</source>
        <translation>Lectavox hat Ihren Artikel importiert.</translation>
    </message>
    <message>
        <source>Output Directory %1 does not exist.</source>
        <translation>Der Ausgabeordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Reading from clipboard</source>
        <translation>Aus der Zwischenablage wird gelesen</translation>
    </message>
    <message>
        <source>Import New</source>
        <translation>Neu importieren</translation>
    </message>
    <message>
        <source>Speak Text</source>
        <translation>Text sprechen</translation>
    </message>
    <message>
        <source>Pause / Resume</source>
        <translation>Pause / Fortsetzen</translation>
    </message>
    <message>
        <source>Stop Speaking</source>
        <translation>Sprechen beenden</translation>
    </message>
    <message>
        <source>Proofread</source>
        <translation>Korrekturlesen</translation>
    </message>
    <message>
        <source>Nothing was copied from the program in front</source>
        <translation>Aus dem Programm im Vordergrund wurde nichts kopiert</translation>
    </message>
    <message>
        <source>Global hotkeys need an X11 session</source>
        <translation>Globale Tasten brauchen eine X11-Sitzung</translation>
    </message>
    <message>
        <source>These hotkeys could not be set:

%1

They are kept, and tried again when Lectavox starts.</source>
        <translation>Diese globalen Tasten konnten nicht festgelegt werden:

%1

Sie bleiben gespeichert und werden beim nächsten Start von Lectavox erneut versucht.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Opening stopped</source>
        <translation>Öffnen abgebrochen</translation>
    </message>
    <message>
        <source>Article is empty</source>
        <translation>Der Artikel ist leer</translation>
    </message>
    <message>
        <source>Reading input text file </source>
        <translation>Eingabetextdatei wird gelesen </translation>
    </message>
    <message>
        <source>The file %1 does not exist</source>
        <translation>Die Datei %1 existiert nicht</translation>
    </message>
    <message>
        <source>The folder %1 to read from does not exist</source>
        <translation>Der Ordner %1, aus dem gelesen werden soll, existiert nicht</translation>
    </message>
    <message>
        <source>No file to read was found in %1</source>
        <translation>In %1 wurde keine Datei zum Lesen gefunden</translation>
    </message>
    <message>
        <source>Sound Card not found

A Sound Card is required for Lectavox to operate

Lectavox will exit now.</source>
        <translation>Keine Soundkarte gefunden

Lectavox braucht eine Soundkarte

Lectavox wird jetzt beendet.</translation>
    </message>
    <message>
        <source>Lectavox was not able to initialize a speech interface on your machine. Rebooting your computer will sometimes fix this error.

See the Lectavox help pages for the speech engines it supports.</source>
        <translation>Lectavox konnte auf Ihrem Rechner keine Sprachschnittstelle starten. Ein Neustart des Rechners behebt diesen Fehler manchmal.

Welche Sprachausgaben Lectavox unterstützt, steht auf den Hilfeseiten von Lectavox.</translation>
    </message>
    <message>
        <source>Speech Interface Not Found

Lectavox needs a speech interface (SAPI 4 or SAPI 5) to speak. The speech engine could not be started on this computer.</source>
        <translation>Keine Sprachschnittstelle gefunden

Lectavox braucht zum Sprechen eine Sprachschnittstelle (SAPI 4 oder SAPI 5). Die Sprachausgabe konnte auf diesem Rechner nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Text To Speech Engine not found

Lectavox needs a speech engine with at least one voice. Install espeak-ng-data and start Lectavox again.</source>
        <translation>Keine Sprachausgabe gefunden

Lectavox braucht eine Sprachausgabe mit mindestens einer Stimme. Installieren Sie espeak-ng-data und starten Sie Lectavox erneut.</translation>
    </message>
    <message>
        <source>Your pronunciations with phonemes could not be read. The file was kept as %1, and the list starts empty.</source>
        <translation>Ihre Aussprachen mit Phonemen konnten nicht gelesen werden. Die Datei wurde als %1 aufbewahrt, und die Liste beginnt leer.</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einzeln</translation>
    </message>
    <message>
        <source>Multi</source>
        <translation>Mehrere</translation>
    </message>
    <message>
        <source>Speak</source>
        <translation>Sprechen</translation>
    </message>
    <message>
        <source>Cursor</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>To File</source>
        <translation>In Datei</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Speak all articles</source>
        <translation>Alle Artikel sprechen</translation>
    </message>
    <message>
        <source>Article List:</source>
        <translation>Artikelliste:</translation>
    </message>
    <message>
        <source>Article List</source>
        <translation>Artikelliste</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Voice:</source>
        <translation>Stimme:</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Speak the current article</source>
        <translation>Den aktuellen Artikel sprechen</translation>
    </message>
    <message>
        <source>Speak To File</source>
        <translation>In Datei sprechen</translation>
    </message>
    <message>
        <source>Speak the current article to a file</source>
        <translation>Den aktuellen Artikel in eine Datei sprechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The articles are saved again.</source>
        <translation>Die Artikel werden wieder gespeichert.</translation>
    </message>
    <message>
        <source>The articles could not be saved (%1); the last saved list is kept and saving is tried again.</source>
        <translation>Die Artikel konnten nicht gespeichert werden (%1); die zuletzt gespeicherte Liste bleibt erhalten, und das Speichern wird erneut versucht.</translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation>Lautsprecher</translation>
    </message>
    <message>
        <source>To save a single article as an audio file, use the &quot;Speak to File&quot; button.</source>
        <translation>Um einen einzelnen Artikel als Audiodatei zu speichern, verwenden Sie die Schaltfläche „In Datei sprechen“.</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>By Line</source>
        <translation>Zeilenweise</translation>
    </message>
    <message>
        <source>By Screen</source>
        <translation>Bildschirmweise</translation>
    </message>
    <message>
        <source>By Paragraph</source>
        <translation>Absatzweise</translation>
    </message>
    <message>
        <source>25 Lines</source>
        <translation>25 Zeilen</translation>
    </message>
    <message>
        <source>50 Lines</source>
        <translation>50 Zeilen</translation>
    </message>
    <message>
        <source>100 Lines</source>
        <translation>100 Zeilen</translation>
    </message>
    <message>
        <source>Open a file as an article</source>
        <translation>Eine Datei als Artikel öffnen</translation>
    </message>
    <message>
        <source>Article Import Exception: </source>
        <translation>Fehler beim Artikelimport: </translation>
    </message>
    <message>
        <source>Close Window Action</source>
        <translation>Beim Schließen des Fensters</translation>
    </message>
    <message>
        <source>You have closed the Lectavox application window. At this point, you can select whether the Lectavox application should exit, or if the window should close and leave the Lectavox icon residing in the system tray area (near the clock).</source>
        <translation>Sie haben das Lectavox-Fenster geschlossen. Sie können nun wählen, ob Lectavox beendet wird oder ob sich nur das Fenster schließt und das Lectavox-Symbol im Systembereich der Kontrollleiste (neben der Uhr) bleibt.</translation>
    </message>
    <message>
        <source>You have closed the Lectavox application window. At this point, you can select whether the Lectavox application should exit, or if the window should be minimized and keep running.</source>
        <translation>Sie haben das Lectavox-Fenster geschlossen. Sie können nun wählen, ob Lectavox beendet wird oder ob das Fenster minimiert wird und weiterläuft.</translation>
    </message>
    <message>
        <source>Reside in the system tray</source>
        <translation>Im Systembereich bleiben</translation>
    </message>
    <message>
        <source>Minimize the window</source>
        <translation>Das Fenster minimieren</translation>
    </message>
    <message>
        <source>Exit Lectavox</source>
        <translation>Lectavox beenden</translation>
    </message>
    <message>
        <source>Do not display this message again</source>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>This item is currently being read and cannot be deleted</source>
        <translation>Dieser Eintrag wird gerade gelesen und kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Article: </source>
        <translation>Artikel: </translation>
    </message>
    <message>
        <source>Would you like to delete all articles from Lectavox ?</source>
        <translation>Möchten Sie alle Artikel aus Lectavox löschen?</translation>
    </message>
    <message>
        <source>Delete All Articles: </source>
        <translation>Alle Artikel löschen: </translation>
    </message>
    <message>
        <source>Lectavox is currently speaking multiple articles and cannot switch to Single-Article mode at this time.

Please wait for speaking to finish before switching to Single-Article mode</source>
        <translation>Lectavox spricht gerade mehrere Artikel und kann jetzt nicht in den Modus „Ein Artikel“ wechseln.

Bitte warten Sie, bis das Sprechen beendet ist, bevor Sie in den Modus „Ein Artikel“ wechseln</translation>
    </message>
    <message>
        <source>Switching to Single-Article mode will delete articles loaded in Lectavox (with the exception of the current article).
Press OK to continue, or Cancel to remain in Multi-Article mode</source>
        <translation>Beim Wechsel in den Modus „Ein Artikel“ werden die geladenen Artikel gelöscht (außer dem aktuellen).
Drücken Sie OK, um fortzufahren, oder Abbrechen, um im Modus „Mehrere Artikel“ zu bleiben</translation>
    </message>
    <message>
        <source>Error loading voice: </source>
        <translation>Fehler beim Laden der Stimme: </translation>
    </message>
    <message>
        <source>(SAPI 5 only)</source>
        <translation>(nur SAPI 5)</translation>
    </message>
    <message>
        <source>User Defined Pause</source>
        <translation>Benutzerdefinierte Pause</translation>
    </message>
    <message>
        <source>Pause (in seconds):</source>
        <translation>Pause (in Sekunden):</translation>
    </message>
    <message>
        <source>Pause in seconds</source>
        <translation>Pause in Sekunden</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source> is not a valid number</source>
        <translation> ist keine gültige Zahl</translation>
    </message>
    <message>
        <source>Pause value must be greater than 0</source>
        <translation>Die Pause muss größer als 0 sein</translation>
    </message>
    <message>
        <source>Article font and colours changed</source>
        <translation>Schrift und Farben der Artikel geändert</translation>
    </message>
    <message>
        <source>Options saved</source>
        <translation>Optionen gespeichert</translation>
    </message>
    <message>
        <source>Pronunciations saved</source>
        <translation>Aussprachen gespeichert</translation>
    </message>
    <message>
        <source>The Default Voice was changed.  Would you like reset all currently loaded articles to use the new default voice ?</source>
        <translation>Die Standardstimme wurde geändert.  Sollen alle geladenen Artikel die neue Standardstimme verwenden?</translation>
    </message>
    <message>
        <source>Voices and file options saved</source>
        <translation>Stimmen und Dateioptionen gespeichert</translation>
    </message>
    <message>
        <source>Bookmark %1 added</source>
        <translation>Lesezeichen %1 gesetzt</translation>
    </message>
    <message>
        <source>Bookmark %1 not found in text</source>
        <translation>Lesezeichen %1 wurde im Text nicht gefunden</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>SetState Exception: </source>
        <translation>Fehler beim Zustandswechsel: </translation>
    </message>
    <message>
        <source>Voice initializing ...</source>
        <translation>Stimme wird vorbereitet ...</translation>
    </message>
    <message>
        <source>Stopping ...</source>
        <translation>Wird angehalten ...</translation>
    </message>
    <message>
        <source>Reading Article Title ...</source>
        <translation>Artikeltitel wird gelesen ...</translation>
    </message>
    <message>
        <source>Reading Page Break ...</source>
        <translation>Seitenumbruch wird gelesen ...</translation>
    </message>
    <message>
        <source>No articles</source>
        <translation>Keine Artikel</translation>
    </message>
    <message>
        <source>1 article</source>
        <translation>1 Artikel</translation>
    </message>
    <message>
        <source>%1 articles</source>
        <translation>%1 Artikel</translation>
    </message>
    <message>
        <source>Converting to %1</source>
        <translation>Umwandlung in %1</translation>
    </message>
    <message>
        <source>Converting to %1 format: %2</source>
        <translation>Umwandlung ins Format %1: %2</translation>
    </message>
    <message>
        <source>Proofreading</source>
        <translation>Korrekturlesen</translation>
    </message>
    <message>
        <source>Article %1 of %2</source>
        <translation>Artikel %1 von %2</translation>
    </message>
    <message>
        <source>Reading Text</source>
        <translation>Text wird gelesen</translation>
    </message>
    <message>
        <source>Preparing for MP3 Conversion</source>
        <translation>Vorbereitung der MP3-Umwandlung</translation>
    </message>
    <message>
        <source>Preparing for WMA Conversion</source>
        <translation>Vorbereitung der WMA-Umwandlung</translation>
    </message>
    <message>
        <source>File written</source>
        <translation>Datei geschrieben</translation>
    </message>
    <message>
        <source>The article list cannot be saved: %1

Exit anyway? Lectavox then keeps the list in the temporary folder, if there is room there, and brings it back at the next start. Choose No to stay and make room.</source>
        <translation>Die Artikelliste kann nicht gespeichert werden: %1

Trotzdem beenden? Lectavox bewahrt die Liste dann im temporären Ordner auf, sofern dort Platz ist, und holt sie beim nächsten Start zurück. Wählen Sie Nein, um zu bleiben und Platz zu schaffen.</translation>
    </message>
    <message>
        <source>Reading progress</source>
        <translation>Lesefortschritt</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 geöffnet</translation>
    </message>
    <message>
        <source>Finished reading</source>
        <translation>Vorlesen beendet</translation>
    </message>
    <message>
        <source>The option to Insert Voice Changes is available only if Speech engines is set to &quot;eSpeak NG only&quot;.
<byte value="xd"/>To change this setting, select &quot;Voices and File Options&quot; from the Options menu and
<byte value="xd"/>change the Speech engines list.
<byte value="xd"/>
<byte value="xd"/>The Flite voices will not be
<byte value="xd"/>available after making this change.</source>
        <translation>Die Option „Stimmenwechsel einfügen“ steht nur zur Verfügung, wenn unter Sprachausgaben „Nur eSpeak NG“ eingestellt ist.
<byte value="xd"/>Wählen Sie dazu „Stimmen- und Dateioptionen“ im Menü Optionen und
<byte value="xd"/>ändern Sie die Liste Sprachausgaben.
<byte value="xd"/>
<byte value="xd"/>Die Flite-Stimmen sind
<byte value="xd"/>nach dieser Änderung nicht mehr verfügbar.</translation>
    </message>
</context>
<context>
    <name>THotKeyDef1</name>
    <message>
        <source>&amp;Import New</source>
        <translation>Neu &amp;importieren</translation>
    </message>
    <message>
        <source>&amp;Speak Text</source>
        <translation>Text &amp;sprechen</translation>
    </message>
    <message>
        <source>&amp;Pause / Resume Speaking</source>
        <translation>&amp;Pause / Fortsetzen</translation>
    </message>
    <message>
        <source>S&amp;top Speaking</source>
        <translation>Sprechen &amp;beenden</translation>
    </message>
    <message>
        <source>P&amp;roofread</source>
        <translation>&amp;Korrekturlesen</translation>
    </message>
    <message>
        <source>HotKey Setup</source>
        <translation>Globale Tasten</translation>
    </message>
    <message>
        <source>: this session does not let programs take keys for the whole desktop. The hotkeys set here are kept and work when Lectavox runs in an X11 session.</source>
        <translation>: Diese Sitzung lässt Programme keine Tasten für den ganzen Desktop belegen. Die hier festgelegten Tasten werden gespeichert und wirken, wenn Lectavox in einer X11-Sitzung läuft.</translation>
    </message>
    <message>
        <source>Global hotkeys unavailable</source>
        <translation>Globale Tasten nicht verfügbar</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>TKeyMappingEditForm</name>
    <message>
        <source>Shortcut Edit</source>
        <translation>Tastenkürzel bearbeiten</translation>
    </message>
    <message>
        <source>Press the combination of keys that you would like to assign to this %1.  For example, press Ctrl+Shift+F1</source>
        <translation>Drücken Sie die Tastenkombination, die Sie diesem Eintrag (%1) zuweisen möchten.  Drücken Sie zum Beispiel Strg+Umschalt+F1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Shortcut of %1</source>
        <translation>Tastenkürzel von %1</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>%1 %2 is already assigned to %3 %4</source>
        <translation>%1 %2 ist bereits %3 %4 zugewiesen</translation>
    </message>
</context>
<context>
    <name>TLXAppPrefForm</name>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large with captions</source>
        <translation>Groß mit Beschriftung</translation>
    </message>
    <message>
        <source>Large without captions</source>
        <translation>Groß ohne Beschriftung</translation>
    </message>
    <message>
        <source>Lectavox Options</source>
        <translation>Lectavox-Optionen</translation>
    </message>
    <message>
        <source>Article Options</source>
        <translation>Artikeloptionen</translation>
    </message>
    <message>
        <source>Single-Article Options: Voice Selection</source>
        <translation>Ein Artikel: Stimmenwahl</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>St&amp;andard</translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation>&amp;Zufällig</translation>
    </message>
    <message>
        <source>Automatically &amp;Speak New Text</source>
        <translation>Neuen Text automatisch &amp;sprechen</translation>
    </message>
    <message>
        <source>&amp;Generate Default Article Titles</source>
        <translation>Standardtitel für Artikel &amp;erzeugen</translation>
    </message>
    <message>
        <source>Multi-Article Options: Voice Selection</source>
        <translation>Mehrere Artikel: Stimmenwahl</translation>
    </message>
    <message>
        <source>D&amp;efault</source>
        <translation>Standar&amp;d</translation>
    </message>
    <message>
        <source>R&amp;andom</source>
        <translation>Zu&amp;fällig</translation>
    </message>
    <message>
        <source>Round R&amp;obin</source>
        <translation>Der &amp;Reihe nach</translation>
    </message>
    <message>
        <source>File Output</source>
        <translation>Dateiausgabe</translation>
    </message>
    <message>
        <source>Single &amp;File</source>
        <translation>E&amp;ine Datei</translation>
    </message>
    <message>
        <source>&amp;Multiple Files</source>
        <translation>&amp;Mehrere Dateien</translation>
    </message>
    <message>
        <source>Automatically &amp;Delete Text after play</source>
        <translation>Text nach dem Sprechen automatisch &amp;löschen</translation>
    </message>
    <message>
        <source>Clipboard Options</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Watch Clipboard</source>
        <translation>&amp;Zwischenablage beobachten</translation>
    </message>
    <message>
        <source>Ignore Clipboard Text less than (characters):</source>
        <translation>Text der Zwischenablage übergehen unter (Zeichen):</translation>
    </message>
    <message>
        <source>&amp;Ignore Clipboard Updates if text has not changed</source>
        <translation>Änderungen der Zwischenablage mit gleichem Text &amp;übergehen</translation>
    </message>
    <message>
        <source>&amp;Prompt to copy from clipboard</source>
        <translation>Vor dem Kopieren aus der Zwischenablage &amp;fragen</translation>
    </message>
    <message>
        <source>Display Prompt for (seconds):</source>
        <translation>Abfrage anzeigen für (Sekunden):</translation>
    </message>
    <message>
        <source>Default Action:</source>
        <translation>Standardaktion:</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Append</source>
        <translation>&amp;Anhängen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Remember Last</source>
        <translation>&amp;Letzte merken</translation>
    </message>
    <message>
        <source>Predefined Pauses</source>
        <translation>Vordefinierte Pausen</translation>
    </message>
    <message>
        <source>&amp;Sentence Pause Interval:</source>
        <translation>Pause nach &amp;Sätzen:</translation>
    </message>
    <message>
        <source>&amp;Paragraph Pause Interval:</source>
        <translation>Pause nach &amp;Absätzen:</translation>
    </message>
    <message>
        <source>All pause interval values are specified in seconds, with a maximum value of 10 seconds permitted.  You may specify fractional values, such as 3.5</source>
        <translation>Alle Pausen werden in Sekunden angegeben, höchstens 10 Sekunden.  Sie können auch Bruchteile angeben, etwa 3,5</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Verschiedenes</translation>
    </message>
    <message>
        <source>Default &amp;Voice:</source>
        <translation>Standard&amp;stimme:</translation>
    </message>
    <message>
        <source>&amp;Toolbar Button Style:</source>
        <translation>Stil der &amp;Werkzeugleiste:</translation>
    </message>
    <message>
        <source>Show &amp;Floating Toolbar:</source>
        <translation>Schwebende Werkzeugleiste &amp;zeigen:</translation>
    </message>
    <message>
        <source>On request only</source>
        <translation>Nur auf Anforderung</translation>
    </message>
    <message>
        <source>When minimized</source>
        <translation>Wenn minimiert</translation>
    </message>
    <message>
        <source>When minimized and reading starts</source>
        <translation>Wenn minimiert und das Lesen beginnt</translation>
    </message>
    <message>
        <source>Floating Toolbar &amp;Button Style:</source>
        <translation>Stil der schwe&amp;benden Werkzeugleiste:</translation>
    </message>
    <message>
        <source>Floating Toolbar Always On T&amp;op</source>
        <translation>Schwebende Werkzeugleiste immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Highlight Current Word</source>
        <translation>Aktuelles Wort &amp;hervorheben</translation>
    </message>
    <message>
        <source>Start Lectavox on &amp;Login</source>
        <translation>Lectavox bei der &amp;Anmeldung starten</translation>
    </message>
    <message>
        <source>Filter non-alpha s&amp;ymbols</source>
        <translation>Sonderzeichen &amp;filtern</translation>
    </message>
    <message>
        <source>Lectavox resides in system t&amp;ray when window closed</source>
        <translation>Lectavox bleibt nach dem Schließen im Systembe&amp;reich</translation>
    </message>
    <message>
        <source>Pause interval cannot be blank</source>
        <translation>Die Pause darf nicht leer sein</translation>
    </message>
    <message>
        <source>Pause interval must be greater than 0</source>
        <translation>Die Pause muss größer als 0 sein</translation>
    </message>
    <message>
        <source>Pause interval cannot exceed %1 seconds</source>
        <translation>Die Pause darf %1 Sekunden nicht überschreiten</translation>
    </message>
    <message>
        <source>Ignore Clipboard Text Threshold cannot be blank</source>
        <translation>Die Mindestlänge für Text der Zwischenablage darf nicht leer sein</translation>
    </message>
    <message>
        <source>Display Prompt Interval cannot be blank</source>
        <translation>Die Anzeigedauer der Abfrage darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>TLXFontDialog</name>
    <message>
        <source>Article Font and Colors</source>
        <translation>Schrift und Farben der Artikel</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Schrift:</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriften</translation>
    </message>
    <message>
        <source>Font st&amp;yle:</source>
        <translation>Schrifts&amp;til:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>Article Color Settings</source>
        <translation>Farben der Artikel</translation>
    </message>
    <message>
        <source>Normal &amp;Foreground</source>
        <translation>Normaler &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Normal &amp;Background</source>
        <translation>Normaler &amp;Hintergrund</translation>
    </message>
    <message>
        <source>&amp;Highlight Foreground</source>
        <translation>Hervorhebung V&amp;ordergrund</translation>
    </message>
    <message>
        <source>Highlight B&amp;ackground</source>
        <translation>Hervorhebung H&amp;intergrund</translation>
    </message>
    <message>
        <source>%1 colour</source>
        <translation>Farbe: %1</translation>
    </message>
    <message>
        <source>Sample </source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>text</translation>
    </message>
</context>
<context>
    <name>TLXTTSPrefForm</name>
    <message>
        <source>Voices and File Options</source>
        <translation>Stimmen und Dateioptionen</translation>
    </message>
    <message>
        <source>Engines / Voices</source>
        <translation>Sprachausgaben / Stimmen</translation>
    </message>
    <message>
        <source>Engines and voices</source>
        <translation>Sprachausgaben und Stimmen</translation>
    </message>
    <message>
        <source>&amp;Enable</source>
        <translation>&amp;Aktivieren</translation>
    </message>
    <message>
        <source>Set &amp;Default</source>
        <translation>Als &amp;Standard</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Testen</translation>
    </message>
    <message>
        <source>Reset Defa&amp;ults</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Re&amp;load Voices</source>
        <translation>Stimmen neu &amp;laden</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Voice does not support pitch adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung der Tonhöhe</translation>
    </message>
    <message>
        <source>Voice does not support speed adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung des Tempos</translation>
    </message>
    <message>
        <source>Voice does not support volume adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung der Lautstärke</translation>
    </message>
    <message>
        <source>%1 is the default voice</source>
        <translation>%1 ist die Standardstimme</translation>
    </message>
    <message>
        <source>File Options</source>
        <translation>Dateioptionen</translation>
    </message>
    <message>
        <source>Audio File &amp;Format:</source>
        <translation>Audiodatei&amp;format:</translation>
    </message>
    <message>
        <source>&amp;Bit / Sample Rate:</source>
        <translation>&amp;Bit-/Abtastrate:</translation>
    </message>
    <message>
        <source>&amp;Write to File Speed:</source>
        <translation>&amp;Geschwindigkeit beim Schreiben:</translation>
    </message>
    <message>
        <source>&amp;More Info</source>
        <translation>&amp;Mehr Informationen</translation>
    </message>
    <message>
        <source>More information on the write speed</source>
        <translation>Mehr über die Geschwindigkeit beim Schreiben</translation>
    </message>
    <message>
        <source>This setting controls the speed at which Lectavox attempts to save<byte value="xd"/>to a file.  1x means reading is done at the same speed as reading aloud.<byte value="xd"/>10x means reading to file takes 1 tenth the time.<byte value="xd"/><byte value="xd"/>This setting is configurable because it determines the amount of cpu<byte value="xd"/>the speech engine will use.  At high settings it can cause system wide<byte value="xd"/>problems, particularly if you&apos;re actively using other applications.  We<byte value="xd"/>recommend starting with a value of 10, and if you want to increase it,<byte value="xd"/>do it gradually.</source>
        <translation>Diese Einstellung legt fest, wie schnell Lectavox in eine Datei<byte value="xd"/>schreibt.  1x heißt: so schnell wie beim lauten Vorlesen.<byte value="xd"/>10x heißt: Das Schreiben dauert ein Zehntel der Zeit.<byte value="xd"/><byte value="xd"/>Die Einstellung ist wählbar, weil sie bestimmt, wie viel Rechenzeit<byte value="xd"/>die Sprachausgabe beansprucht.  Hohe Werte können das ganze System<byte value="xd"/>bremsen, besonders wenn Sie gleichzeitig mit anderen Programmen arbeiten.  Wir<byte value="xd"/>empfehlen, mit 10 zu beginnen und den Wert, wenn nötig,<byte value="xd"/>schrittweise zu erhöhen.</translation>
    </message>
    <message>
        <source>(Seconds)</source>
        <translation>(Sekunden)</translation>
    </message>
    <message>
        <source>&amp;Silence at end of Audio File (Seconds):</source>
        <translation>S&amp;tille am Ende der Audiodatei (Sekunden):</translation>
    </message>
    <message>
        <source>Audio &amp;Output Directory:</source>
        <translation>Audio-Ausgabe&amp;ordner:</translation>
    </message>
    <message>
        <source>B&amp;rowse</source>
        <translation>Durch&amp;suchen</translation>
    </message>
    <message>
        <source>Browse for the output directory</source>
        <translation>Nach dem Ausgabeordner suchen</translation>
    </message>
    <message>
        <source>Audio Output Directory</source>
        <translation>Audio-Ausgabeordner</translation>
    </message>
    <message>
        <source>&amp;Confirm Output Directory when writing Audio Files</source>
        <translation>&amp;Ausgabeordner beim Schreiben von Audiodateien bestätigen</translation>
    </message>
    <message>
        <source>&amp;Prompt Before Overwriting Audio Files</source>
        <translation>&amp;Nachfragen, bevor Audiodateien überschrieben werden</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source> (disabled)</source>
        <translation> (deaktiviert)</translation>
    </message>
    <message>
        <source> (default)</source>
        <translation> (Standard)</translation>
    </message>
    <message>
        <source>Disabl&amp;e</source>
        <translation>&amp;Deaktivieren</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>This engine cannot be disabled because it contains the default voice, [%1]</source>
        <translation>Diese Sprachausgabe kann nicht deaktiviert werden, weil sie die Standardstimme enthält, [%1]</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>To enable WMA encoding within Lectavox, you must download and install a small encoding program.</source>
        <translation>Um in Lectavox WMA-Dateien zu erzeugen, müssen Sie ein kleines Kodierprogramm herunterladen und installieren.</translation>
    </message>
    <message>
        <source>The valud specified for &apos;Silence at End of Audio File&apos; is not a valid number</source>
        <translation>Der Wert für „Stille am Ende der Audiodatei“ ist keine gültige Zahl</translation>
    </message>
    <message>
        <source>Silence at End of Audio File must be 0 or greater</source>
        <translation>Die Stille am Ende der Audiodatei muss 0 oder mehr sein</translation>
    </message>
    <message>
        <source>Silence at End of Audio File cannot exceed 60 seconds</source>
        <translation>Die Stille am Ende der Audiodatei darf 60 Sekunden nicht überschreiten</translation>
    </message>
    <message>
        <source>The output directory %1 does not exist.</source>
        <translation>Der Ausgabeordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The output directory %1 cannot be written.</source>
        <translation>In den Ausgabeordner %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>ITunes playlist name cannot be blank.  Enter a playlist name for Lectavox to update with audio files.<byte value="xd"/>
Lectavox will create the playlist automatically if it does not exist.</source>
        <translation>Der Name der iTunes-Wiedergabeliste darf nicht leer sein.  Geben Sie eine Wiedergabeliste an, in die Lectavox die Audiodateien einträgt.<byte value="xd"/>
Lectavox legt die Wiedergabeliste selbst an, wenn es sie noch nicht gibt.</translation>
    </message>
    <message>
        <source>&amp;Disable this dialog in the future</source>
        <translation>Dieses Fenster künftig &amp;nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>&amp;Proceed</source>
        <translation>&amp;Fortfahren</translation>
    </message>
    <message>
        <source>Fatal error occurred, Preferences Dialog will exit. Error: </source>
        <translation>Schwerer Fehler, das Einstellungsfenster wird geschlossen. Fehler: </translation>
    </message>
    <message>
        <source>No voices were found for the chosen speech interface.</source>
        <translation>Für die gewählte Sprachschnittstelle wurden keine Stimmen gefunden.</translation>
    </message>
    <message>
        <source>Synchronized &amp;text:</source>
        <translation>Synchronisierter Te&amp;xt:</translation>
    </message>
    <message>
        <source>Output Directory cannot be blank</source>
        <translation>Der Ausgabeordner darf nicht leer sein</translation>
    </message>
    <message>
        <source>Add MP3 f&amp;iles to a playlist:</source>
        <translation>MP3-Dateien in eine Wiedergabel&amp;iste eintragen:</translation>
    </message>
    <message>
        <source>Flite only</source>
        <translation>Nur Flite</translation>
    </message>
    <message>
        <source>eSpeak NG only</source>
        <translation>Nur eSpeak NG</translation>
    </message>
    <message>
        <source>eSpeak NG and Flite</source>
        <translation>eSpeak NG und Flite</translation>
    </message>
    <message>
        <source>Speech &amp;engines:</source>
        <translation>Sprachausgab&amp;en:</translation>
    </message>
    <message>
        <source>Speech Engines</source>
        <translation>Sprachausgaben</translation>
    </message>
    <message>
        <source>Lectavox speaks with two speech engines.

Flite has small, fast voices.

eSpeak NG has voices for many languages. Inserted voice changes, the lexicon and the fine speed settings for files need it.

&quot;eSpeak NG and Flite&quot; offers the voices of both.

Changing this setting loads the voices again.</source>
        <translation>Lectavox spricht mit zwei Sprachausgaben.

Flite hat kleine, schnelle Stimmen.

eSpeak NG hat Stimmen für viele Sprachen. Eingefügte Stimmenwechsel, das Lexikon und die feinen Geschwindigkeitseinstellungen für Dateien brauchen es.

&quot;eSpeak NG und Flite&quot; bietet die Stimmen beider an.

Eine Änderung dieser Einstellung lädt die Stimmen neu.</translation>
    </message>
</context>
<context>
    <name>TLXWideSearchDialog</name>
    <message>
        <source>Search For Text</source>
        <translation>Text suchen</translation>
    </message>
    <message>
        <source>&amp;Text to Find:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>R&amp;eplace With:</source>
        <translation>&amp;Ersetzen durch:</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>&amp;Case Sensitive</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole words only</source>
        <translation>Nur ganze &amp;Wörter</translation>
    </message>
    <message>
        <source>&amp;Include Article Titles in Search</source>
        <translation>Artikel&amp;titel durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Prompt On Replace</source>
        <translation>Vor dem Ersetzen &amp;fragen</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Backward</source>
        <translation>&amp;Rückwärts</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>&amp;All Articles</source>
        <translation>&amp;Alle Artikel</translation>
    </message>
    <message>
        <source>C&amp;urrent Article</source>
        <translation>Akt&amp;ueller Artikel</translation>
    </message>
    <message>
        <source>&amp;Selected Text</source>
        <translation>&amp;Markierter Text</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>E&amp;ntire Scope</source>
        <translation>Ganzer Berei&amp;ch</translation>
    </message>
    <message>
        <source>From Cu&amp;rsor</source>
        <translation>A&amp;b Cursor</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Replace A&amp;ll</source>
        <translation>A&amp;lle ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The search string cannot be blank</source>
        <translation>Der Suchtext darf nicht leer sein</translation>
    </message>
    <message>
        <source>Replace Text</source>
        <translation>Text ersetzen</translation>
    </message>
</context>
<context>
    <name>TLectavoxTTS</name>
    <message>
        <source>Lectavox has detected that both Sapi4 and Sapi5 initialization </source>
        <translation>Lectavox hat festgestellt, dass der Start von Sapi4 und Sapi5 </translation>
    </message>
    <message>
        <source>has been disabled in the startup file reseller.chl. </source>
        <translation>in der Startdatei reseller.chl abgeschaltet ist. </translation>
    </message>
    <message>
        <source>A Sapi or Engine component required by Lectavox is not installed correctly</source>
        <translation>Ein Teil der Sprachschnittstelle oder Sprachausgabe, den Lectavox braucht, ist nicht richtig installiert</translation>
    </message>
    <message>
        <source>Voice %1 has no speech interface</source>
        <translation>Die Stimme %1 hat keine Sprachschnittstelle</translation>
    </message>
    <message>
        <source>Voice %1 does not exist</source>
        <translation>Die Stimme %1 existiert nicht</translation>
    </message>
    <message>
        <source>Invalid audio tag, Filename is missing</source>
        <translation>Ungültige Audiomarke: Der Dateiname fehlt</translation>
    </message>
    <message>
        <source>Audio clips must have .wav extension</source>
        <translation>Audioclips müssen die Endung .wav haben</translation>
    </message>
    <message>
        <source>Full path name is required if default directory not specified</source>
        <translation>Ohne Standardordner ist der vollständige Pfad nötig</translation>
    </message>
    <message>
        <source>File %1 does not exist</source>
        <translation>Die Datei %1 existiert nicht</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>%1 kann nicht abgespielt werden: %2</translation>
    </message>
    <message>
        <source>Lame Encoder DLL is not installed on your system</source>
        <translation>Der LAME-Encoder ist auf Ihrem System nicht installiert</translation>
    </message>
    <message>
        <source>The input file %1 was not found</source>
        <translation>Die Eingabedatei %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The input file &quot;%1&quot; was not found</source>
        <translation>Die Eingabedatei „%1“ wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The input file &quot;%1&quot; is empty</source>
        <translation>Die Eingabedatei „%1“ ist leer</translation>
    </message>
    <message>
        <source>Please contact Lectavox support for help.</source>
        <translation>Wenden Sie sich für Hilfe an den Lectavox-Support.</translation>
    </message>
    <message>
        <source>Not enough disk space for %1: %2 bytes needed, %3 bytes free</source>
        <translation>Nicht genug Speicherplatz für %1: %2 Byte nötig, %3 Byte frei</translation>
    </message>
    <message>
        <source>Conversion cancelled</source>
        <translation>Umwandlung abgebrochen</translation>
    </message>
    <message>
        <source>The wav file created is not valid</source>
        <translation>Die erzeugte WAV-Datei ist ungültig</translation>
    </message>
    <message>
        <source>An unknown speech error occurred</source>
        <translation>Ein unbekannter Sprachfehler ist aufgetreten</translation>
    </message>
    <message>
        <source>The input file &quot;%1&quot; cannot be read: %2</source>
        <translation>Die Eingabedatei &quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>TLexEditForm</name>
    <message>
        <source>Pronunciation Editor</source>
        <translation>Aussprache-Editor</translation>
    </message>
    <message>
        <source>Editor pages</source>
        <translation>Seiten des Editors</translation>
    </message>
    <message>
        <source>Basic Editing</source>
        <translation>Einfache Bearbeitung</translation>
    </message>
    <message>
        <source>Advanced Pronunciation Editing with Phonemes (US English)</source>
        <translation>Erweiterte Aussprachebearbeitung mit Phonemen (US-Englisch)</translation>
    </message>
    <message>
        <source>&amp;Basic Editing</source>
        <translation>&amp;Einfache Bearbeitung</translation>
    </message>
    <message>
        <source>Ad&amp;vanced Pronunciation Editing with Phonemes (US English)</source>
        <translation>E&amp;rweiterte Aussprachebearbeitung mit Phonemen (US-Englisch)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Testen</translation>
    </message>
    <message>
        <source>D&amp;one</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Pronounce As</source>
        <translation>Aussprechen als</translation>
    </message>
    <message>
        <source>Case Sensitive</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Custom pronunciations</source>
        <translation>Eigene Aussprachen</translation>
    </message>
    <message>
        <source>&amp;Case Sensitive</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Word:</source>
        <translation>&amp;Wort:</translation>
    </message>
    <message>
        <source>&amp;Pronunciation:</source>
        <translation>Aus&amp;sprache:</translation>
    </message>
    <message>
        <source>Test &amp;Voice:</source>
        <translation>Teststi&amp;mme:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Import/Export not supported from Basic Pronunciation Editor</source>
        <translation>Import und Export sind im einfachen Aussprache-Editor nicht möglich</translation>
    </message>
    <message>
        <source>Words with phonemes</source>
        <translation>Wörter mit Phonemen</translation>
    </message>
    <message>
        <source>Phoneme</source>
        <translation>Phonem</translation>
    </message>
    <message>
        <source>Sounds Like ....</source>
        <translation>Klingt wie ....</translation>
    </message>
    <message>
        <source>Phonemes (double-click or Enter inserts one)</source>
        <translation>Phoneme (Doppelklick oder Eingabetaste fügt eines ein)</translation>
    </message>
    <message>
        <source>The pronunciation holds a phoneme that is not in the list</source>
        <translation>Die Aussprache enthält ein Phonem, das nicht in der Liste steht</translation>
    </message>
    <message>
        <source>Enter a word first, then how you would like the word pronounced</source>
        <translation>Geben Sie zuerst ein Wort ein, dann, wie es ausgesprochen werden soll</translation>
    </message>
    <message>
        <source>The character &apos;~&apos; is reserved and cannot be used in the Basic Pronunciation Editor</source>
        <translation>Das Zeichen &apos;~&apos; ist reserviert und kann im einfachen Aussprache-Editor nicht verwendet werden</translation>
    </message>
    <message>
        <source>Regular Expressions and Mask Strings must end with trailing &apos;}}&apos; characters.</source>
        <translation>Reguläre Ausdrücke und Masken müssen mit den Zeichen &apos;}}&apos; enden.</translation>
    </message>
    <message>
        <source>Enter a pronunciation for the word &apos;%1&apos;</source>
        <translation>Geben Sie eine Aussprache für das Wort &apos;%1&apos; ein</translation>
    </message>
    <message>
        <source>The word %1 is already defined in the advanced editor.
<byte value="xd"/>Delete the word from advanced editor before defining in basic.</source>
        <translation>Das Wort %1 ist bereits im erweiterten Editor festgelegt.
<byte value="xd"/>Löschen Sie es dort, bevor Sie es im einfachen Editor festlegen.</translation>
    </message>
    <message>
        <source>Regular Expressions and Mask Strings are supported only in the Basic Pronunciation Editor</source>
        <translation>Reguläre Ausdrücke und Masken gibt es nur im einfachen Aussprache-Editor</translation>
    </message>
    <message>
        <source>A word with phonemes cannot hold &apos;&lt;&apos; or &apos;&gt;&apos;</source>
        <translation>Ein Wort mit Phonemen darf weder &apos;&lt;&apos; noch &apos;&gt;&apos; enthalten</translation>
    </message>
    <message>
        <source>The word %1 is already defined in the basic editor.
<byte value="xd"/>Delete the word from basic editor before defining in advanced.</source>
        <translation>Das Wort %1 ist bereits im einfachen Editor festgelegt.
<byte value="xd"/>Löschen Sie es dort, bevor Sie es im erweiterten Editor festlegen.</translation>
    </message>
    <message>
        <source>Invalid phoneme - %1</source>
        <translation>Ungültiges Phonem - %1</translation>
    </message>
    <message>
        <source>Warning - the translation file %1 is read only.  <byte value="xd"/>
<byte value="xd"/>
You must change the read only attribute of the file before using the Pronunciation Editor</source>
        <translation>Warnung - die Aussprachedatei %1 ist schreibgeschützt.  <byte value="xd"/>
<byte value="xd"/>
Heben Sie den Schreibschutz der Datei auf, bevor Sie den Aussprache-Editor verwenden</translation>
    </message>
    <message>
        <source>Your pronunciations with phonemes could not be read. The file was kept as %1, and the list starts empty.</source>
        <translation>Ihre Aussprachen mit Phonemen konnten nicht gelesen werden. Die Datei wurde als %1 aufbewahrt, und die Liste beginnt leer.</translation>
    </message>
    <message>
        <source>Delete the selected words from your custom pronunciations ?</source>
        <translation>Die ausgewählten Wörter aus Ihren eigenen Aussprachen löschen?</translation>
    </message>
    <message>
        <source>Delete the word &apos;%1&apos; from your custom pronunciations ?</source>
        <translation>Das Wort &apos;%1&apos; aus Ihren eigenen Aussprachen löschen?</translation>
    </message>
    <message>
        <source>Enter the word you want deleted from your custom pronunciation list</source>
        <translation>Geben Sie das Wort ein, das aus Ihrer Liste eigener Aussprachen gelöscht werden soll</translation>
    </message>
    <message>
        <source>Your custom pronunciations could not be saved: %1</source>
        <translation>Ihre eigenen Aussprachen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>%1 is not defined in your custom pronunciation list</source>
        <translation>%1 steht nicht in Ihrer Liste eigener Aussprachen</translation>
    </message>
    <message>
        <source>First enter a new word, or select a word you have already defined</source>
        <translation>Geben Sie zuerst ein neues Wort ein oder wählen Sie ein bereits festgelegtes Wort</translation>
    </message>
    <message>
        <source>Invalid phoneme symbol insertion.  Position cursor between phoneme strings</source>
        <translation>Ungültige Einfügung eines Phonems.  Setzen Sie den Cursor zwischen zwei Phoneme</translation>
    </message>
    <message>
        <source>The path %1 does not exist</source>
        <translation>Der Pfad %1 existiert nicht</translation>
    </message>
    <message>
        <source>Export Complete.</source>
        <translation>Export abgeschlossen.</translation>
    </message>
    <message>
        <source>Import File %1 does not exist</source>
        <translation>Die Importdatei %1 existiert nicht</translation>
    </message>
    <message>
        <source>Pronunciation for the word &quot;%1&quot; already exists.  Replace it ?</source>
        <translation>Für das Wort „%1“ gibt es bereits eine Aussprache.  Ersetzen?</translation>
    </message>
    <message>
        <source>Import Complete.</source>
        <translation>Import abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>TMemoEntry</name>
    <message>
        <source>The part of %1 being read</source>
        <translation>Der Teil von %1, der gerade gelesen wird</translation>
    </message>
</context>
<context>
    <name>TMemoListBox</name>
    <message>
        <source>Maximum article count exceeded</source>
        <translation>Höchstzahl an Artikeln überschritten</translation>
    </message>
</context>
<context>
    <name>TMemoListBox_2</name>
    <message>
        <source>Maximum article count exceeded</source>
        <translation>Höchstzahl an Artikeln überschritten</translation>
    </message>
    <message>
        <source>The recovery journal of the article list could not be read (%1), so the changes it holds were not applied. It was kept as %2.</source>
        <translation>Das Wiederherstellungsjournal der Artikelliste konnte nicht gelesen werden (%1), daher wurden seine Änderungen nicht übernommen. Es wurde als %2 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>TProofReaderForm</name>
    <message>
        <source>Lectavox Proofread</source>
        <translation>Lectavox-Korrekturlesen</translation>
    </message>
    <message>
        <source>Proofread text</source>
        <translation>Text zum Korrekturlesen</translation>
    </message>
    <message>
        <source>&amp;Voice:</source>
        <translation>&amp;Stimme:</translation>
    </message>
    <message>
        <source>&amp;Speed:</source>
        <translation>&amp;Tempo:</translation>
    </message>
    <message>
        <source>Voice does not support speed adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung des Tempos</translation>
    </message>
    <message>
        <source>&amp;Font / Colors</source>
        <translation>Schrift / &amp;Farben</translation>
    </message>
    <message>
        <source>&amp;Close Window When Speaking Finished</source>
        <translation>Nach dem Sprechen Fenster s&amp;chließen</translation>
    </message>
</context>
<context>
    <name>TSapi4</name>
    <message>
        <source>Audio Device check failed</source>
        <translation>Prüfung des Audiogeräts fehlgeschlagen</translation>
    </message>
    <message>
        <source>Audio device check failed. </source>
        <translation>Prüfung des Audiogeräts fehlgeschlagen. </translation>
    </message>
    <message>
        <source>Verify that the device you have selected is a valid audio device</source>
        <translation>Prüfen Sie, ob das gewählte Gerät ein gültiges Audiogerät ist</translation>
    </message>
    <message>
        <source>Please contact Quillon Support if you&apos;re having problems</source>
        <translation>Wenden Sie sich bei Problemen an den Quillon-Support</translation>
    </message>
</context>
<context>
    <name>TSapi5</name>
    <message>
        <source>Sapi5 Voice Enumeration Error.</source>
        <translation>Fehler beim Aufzählen der Sapi5-Stimmen.</translation>
    </message>
    <message>
        <source>Please contact Lectavox support and send the diagnostic log.</source>
        <translation>Bitte wenden Sie sich an den Lectavox-Support und senden Sie das Diagnoseprotokoll.</translation>
    </message>
</context>
<context>
    <name>TShortCutKeyMapping</name>
    <message>
        <source>Menu Selection</source>
        <translation>Menübefehl</translation>
    </message>
    <message>
        <source>ShortCut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 + Shortcuts</source>
        <translation>%1 + Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Commands and their shortcuts:</source>
        <translation>&amp;Befehle und ihre Tastenkürzel:</translation>
    </message>
    <message>
        <source>Commands and their shortcuts</source>
        <translation>Befehle und ihre Tastenkürzel</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Be&amp;arbeiten</translation>
    </message>
    <message>
        <source>The shortcuts could not be saved to %1:
%2</source>
        <translation>Die Tastenkürzel konnten nicht in %1 gespeichert werden:
%2</translation>
    </message>
</context>
<context>
    <name>TSpeechAPI</name>
    <message>
        <source>The xml parser failed due to bad syntax.</source>
        <translation>Der XML-Parser ist an fehlerhafter Syntax gescheitert.</translation>
    </message>
    <message>
        <source>The xml parser failed to load a required resource (e.g., voice, phoneconverter, etc.).</source>
        <translation>Der XML-Parser konnte eine nötige Ressource nicht laden (z. B. Stimme, Phonemkonverter).</translation>
    </message>
    <message>
        <source>Sound card is busy.  Wait and try again.</source>
        <translation>Die Soundkarte ist belegt.  Warten Sie und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Sound Card Error Detected</source>
        <translation>Fehler der Soundkarte</translation>
    </message>
    <message>
        <source>Lectavox was unable to verify access to your sound card. This may mean a configuration problem, or a sound card that does not support some commands.

Choose Proceed to continue; if problems follow, please contact support.

Tick the box below to stop this message when Lectavox otherwise works.</source>
        <translation>Lectavox konnte den Zugriff auf Ihre Soundkarte nicht prüfen. Das kann an der Einrichtung liegen oder an einer Soundkarte, die manche Befehle nicht unterstützt.

Wählen Sie Fortfahren, um weiterzumachen; wenn danach Probleme auftreten, wenden Sie sich an den Support.

Kreuzen Sie das Feld unten an, um diese Meldung abzustellen, wenn Lectavox sonst funktioniert.</translation>
    </message>
    <message>
        <source>Proceed</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Disable Sound Card Check in the Future</source>
        <translation>Soundkarte künftig nicht mehr prüfen</translation>
    </message>
    <message>
        <source>PlayStream Exception: </source>
        <translation>Fehler beim Vorlesen der Datei: </translation>
    </message>
    <message>
        <source>Output Directory must be specified</source>
        <translation>Ein Ausgabeordner muss angegeben werden</translation>
    </message>
    <message>
        <source>Output Directory %1 is not valid</source>
        <translation>Der Ausgabeordner %1 ist ungültig</translation>
    </message>
    <message>
        <source>Text string is empty or blank</source>
        <translation>Der Text ist leer</translation>
    </message>
</context>
<context>
    <name>TTSFilter</name>
    <message>
        <source>Basic Pronunciation Editor definition file (UserTranslations.chl) is corrupt
<byte value="xd"/></source>
        <translation>Die Datei des einfachen Aussprache-Editors (UserTranslations.chl) ist beschädigt
<byte value="xd"/></translation>
    </message>
</context>
<context>
    <name>TToolBarForm</name>
    <message>
        <source>Reading progress</source>
        <translation>Lesefortschritt</translation>
    </message>
</context>
<context>
    <name>TWorkingForm</name>
    <message>
        <source>Working ...</source>
        <translation>Bitte warten ...</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Arbeitet</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopping ...</source>
        <translation>Wird angehalten ...</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
</context>
<context>
    <name>UtilsClass</name>
    <message>
        <source>Error changing to application directory for debug file</source>
        <translation>Fehler beim Wechsel in den Programmordner für die Protokolldatei</translation>
    </message>
    <message>
        <source>Error opening debug file</source>
        <translation>Fehler beim Öffnen der Protokolldatei</translation>
    </message>
</context>
<context>
    <name>VoiceBars</name>
    <message>
        <source>Pitch</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Voice does not support pitch adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung der Tonhöhe</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Voice does not support speed adjustment</source>
        <translation>Die Stimme unterstützt keine Änderung des Tempos</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>%1 %2 of %3</source>
        <translation>%1 %2 von %3</translation>
    </message>
</context>
<context>
    <name>X11HotKeys</name>
    <message>
        <source>The key combination is already used by another program</source>
        <translation>Die Tastenkombination wird bereits von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>Global hotkeys need an X11 session</source>
        <translation>Globale Tasten brauchen eine X11-Sitzung</translation>
    </message>
    <message>
        <source>The keyboard has no such key</source>
        <translation>Die Tastatur hat keine solche Taste</translation>
    </message>
    <message>
        <source>The keys of the hotkey were not let go</source>
        <translation>Die Tasten der globalen Taste wurden nicht losgelassen</translation>
    </message>
</context>
<context>
    <name>X11Selection</name>
    <message>
        <source>selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>clipboard</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>The program that holds the %1 does not answer</source>
        <translation>Das Programm, das die %1 hält, antwortet nicht</translation>
    </message>
    <message>
        <source>The %1&apos;s text cannot be read</source>
        <translation>Der Text der %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The program that holds the %1 stopped sending its text</source>
        <translation>Das Programm, das die %1 hält, hat aufgehört, ihren Text zu senden</translation>
    </message>
    <message>
        <source>The copied text is larger than %1 MB</source>
        <translation>Der kopierte Text ist größer als %1 MB</translation>
    </message>
</context>
<context>
    <name>articlefiles</name>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the document holds no text</source>
        <translation>das Dokument enthält keinen Text</translation>
    </message>
    <message>
        <source>Input File %1 does not exist</source>
        <translation>Die Eingabedatei %1 existiert nicht</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 ist leer</translation>
    </message>
</context>
<context>
    <name>audioformats</name>
    <message>
        <source>Wav</source>
        <translation>WAV</translation>
    </message>
    <message>
        <source>MP3</source>
        <translation>MP3</translation>
    </message>
    <message>
        <source>WMA</source>
        <translation>WMA</translation>
    </message>
    <message>
        <source>Opus</source>
        <translation>Opus</translation>
    </message>
    <message>
        <source>Ogg Vorbis</source>
        <translation>Ogg Vorbis</translation>
    </message>
    <message>
        <source>FLAC</source>
        <translation>FLAC</translation>
    </message>
    <message>
        <source>M4B (audiobook)</source>
        <translation>M4B (Hörbuch)</translation>
    </message>
</context>
<context>
    <name>filesplitter</name>
    <message>
        <source>Input File %1 cannot be read: %2</source>
        <translation>Die Eingabedatei %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The piece %1 cannot be written: %2</source>
        <translation>Das Stück %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Enter one or more strings to split input file by.</source>
        <translation>Geben Sie eine oder mehrere Zeichenfolgen an, an denen die Eingabedatei geteilt wird.</translation>
    </message>
    <message>
        <source>A string to split by must be shorter than %1 characters</source>
        <translation>Eine Zeichenfolge zum Teilen muss kürzer als %1 Zeichen sein</translation>
    </message>
    <message>
        <source>Base Output Filename contains invalid control characters</source>
        <translation>Der Grundname der Ausgabedateien enthält ungültige Steuerzeichen</translation>
    </message>
    <message>
        <source>Base Output Filename contains one or more invalid characters.
<byte value="xd"/>The Filename cannot contain any of the following characters: /\?*:&quot;&lt;&gt;|.</source>
        <translation>Der Grundname der Ausgabedateien enthält ungültige Zeichen.
<byte value="xd"/>Der Dateiname darf keines der folgenden Zeichen enthalten: /\?*:&quot;&lt;&gt;|.</translation>
    </message>
    <message>
        <source>Output Directory %1 cannot be written</source>
        <translation>In den Ausgabeordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The input file %1 would be overwritten by a piece of the same name: choose another base name, starting number or output folder</source>
        <translation>Die Eingabedatei %1 würde von einem gleichnamigen Stück überschrieben: Wählen Sie einen anderen Grundnamen, eine andere erste Nummer oder einen anderen Ausgabeordner</translation>
    </message>
</context>
<context>
    <name>synctext</name>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>SubRip (.srt)</source>
        <translation>SubRip (.srt)</translation>
    </message>
    <message>
        <source>WebVTT (.vtt)</source>
        <translation>WebVTT (.vtt)</translation>
    </message>
    <message>
        <source>Enhanced LRC (.lrc)</source>
        <translation>Erweitertes LRC (.lrc)</translation>
    </message>
</context>
</TS>
