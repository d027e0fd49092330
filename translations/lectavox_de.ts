<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Used for</source>
        <translation>Verwendet für</translation>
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
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>New Article</source>
        <translation>&amp;Neuer Artikel</translation>
    </message>
    <message>
        <source>Save Article As</source>
        <translation>Artikel speichern &amp;als</translation>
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
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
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
        <source>Insert Pause</source>
        <translation>&amp;Pause einfügen</translation>
    </message>
    <message>
        <source>Insert Voice Change</source>
        <translation>Stimm&amp;wechsel einfügen</translation>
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
        <source>View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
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
        <source>&amp;Speak</source>
        <translation>&amp;Sprechen</translation>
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
        <source>&amp;Audio Help</source>
        <translation>A&amp;udiohilfe</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Lectavox</source>
        <translation>Ü&amp;ber Lectavox</translation>
    </message>
</context>
</TS>
