<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AutoPlayer</name>
    <message>
        <source>Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number; fits a 45-pixel list</extracomment>
        <translation>Mel %1</translation>
    </message>
    <message>
        <source>Play track 1</source>
        <translation>Spur 1 abspielen</translation>
    </message>
    <message>
        <source>Record track 1</source>
        <translation>Spur 1 aufnehmen</translation>
    </message>
    <message>
        <source>Play track 2</source>
        <translation>Spur 2 abspielen</translation>
    </message>
    <message>
        <source>Record track 2</source>
        <translation>Spur 2 aufnehmen</translation>
    </message>
    <message>
        <source>Holds a recording of %1 s</source>
        <translation>Enthält eine Aufnahme von %1 s</translation>
    </message>
    <message>
        <source>Play track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Spur %1 abspielen, %2</translation>
    </message>
    <message>
        <source>Plays the melody over and over</source>
        <translation>Spielt die Melodie in Schleife ab</translation>
    </message>
    <message>
        <source>Record track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Spur %1 aufnehmen, %2</translation>
    </message>
    <message>
        <source>Records what is played into the melody</source>
        <translation>Nimmt das Gespielte in die Melodie auf</translation>
    </message>
    <message>
        <source>Track %1 melody</source>
        <translation>Melodie Spur %1</translation>
    </message>
</context>
<context>
    <name>CmdDlg</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>DrumSounds</name>
    <message>
        <source>Acoustic Bass Drum</source>
        <translation>Akustische Bass Drum</translation>
    </message>
    <message>
        <source>Bass Drum 1</source>
        <translation>Bass Drum 1</translation>
    </message>
    <message>
        <source>Side Stick</source>
        <translation>Side Stick</translation>
    </message>
    <message>
        <source>Acoustic Snare</source>
        <translation>Akustische Snare</translation>
    </message>
    <message>
        <source>Hand Clap</source>
        <translation>Händeklatschen</translation>
    </message>
    <message>
        <source>Electric Snare</source>
        <translation>Elektrische Snare</translation>
    </message>
    <message>
        <source>Low Floor Tom</source>
        <translation>Floor Tom tief</translation>
    </message>
    <message>
        <source>Closed High Hat</source>
        <translation>Hi-Hat geschlossen</translation>
    </message>
    <message>
        <source>High Floor Tom</source>
        <translation>Floor Tom hoch</translation>
    </message>
    <message>
        <source>Pedal High Hat</source>
        <translation>Hi-Hat Pedal</translation>
    </message>
    <message>
        <source>Low Tom</source>
        <translation>Tom tief</translation>
    </message>
    <message>
        <source>Open High Hat</source>
        <translation>Hi-Hat offen</translation>
    </message>
    <message>
        <source>Low-Mid Tom</source>
        <translation>Tom tief-mittel</translation>
    </message>
    <message>
        <source>High-Mid Tom</source>
        <translation>Tom hoch-mittel</translation>
    </message>
    <message>
        <source>Crash Cymbal 1</source>
        <translation>Crash-Becken 1</translation>
    </message>
    <message>
        <source>High Tom</source>
        <translation>Tom hoch</translation>
    </message>
    <message>
        <source>Ride Cymbal 1</source>
        <translation>Ride-Becken 1</translation>
    </message>
    <message>
        <source>Chinese Cymbal</source>
        <translation>China-Becken</translation>
    </message>
    <message>
        <source>Ride Bell</source>
        <translation>Ride-Glocke</translation>
    </message>
    <message>
        <source>Tambourine</source>
        <translation>Tamburin</translation>
    </message>
    <message>
        <source>Splash Cymbal</source>
        <translation>Splash-Becken</translation>
    </message>
    <message>
        <source>Cowbell</source>
        <translation>Kuhglocke</translation>
    </message>
    <message>
        <source>Crash Cymbal 2</source>
        <translation>Crash-Becken 2</translation>
    </message>
    <message>
        <source>Vibraslap</source>
        <translation>Vibraslap</translation>
    </message>
    <message>
        <source>Ride Cymbal 2</source>
        <translation>Ride-Becken 2</translation>
    </message>
    <message>
        <source>High Bongo</source>
        <translation>Bongo hoch</translation>
    </message>
    <message>
        <source>Low Bongo</source>
        <translation>Bongo tief</translation>
    </message>
    <message>
        <source>Mute High Conga</source>
        <translation>Conga hoch gedämpft</translation>
    </message>
    <message>
        <source>Open High Conga</source>
        <translation>Conga hoch offen</translation>
    </message>
    <message>
        <source>Low Conga</source>
        <translation>Conga tief</translation>
    </message>
    <message>
        <source>High Timbale</source>
        <translation>Timbale hoch</translation>
    </message>
    <message>
        <source>Low Timbale</source>
        <translation>Timbale tief</translation>
    </message>
    <message>
        <source>High Agogo</source>
        <translation>Agogo hoch</translation>
    </message>
    <message>
        <source>Low Agogo</source>
        <translation>Agogo tief</translation>
    </message>
    <message>
        <source>Cabasa</source>
        <translation>Cabasa</translation>
    </message>
    <message>
        <source>Maracas</source>
        <translation>Maracas</translation>
    </message>
    <message>
        <source>Short Whistle</source>
        <translation>Pfeife kurz</translation>
    </message>
    <message>
        <source>Long Whistle</source>
        <translation>Pfeife lang</translation>
    </message>
    <message>
        <source>Short Guiro</source>
        <translation>Guiro kurz</translation>
    </message>
    <message>
        <source>Long Guiro</source>
        <translation>Guiro lang</translation>
    </message>
    <message>
        <source>Claves</source>
        <translation>Claves</translation>
    </message>
    <message>
        <source>High Wood Block</source>
        <translation>Holzblock hoch</translation>
    </message>
    <message>
        <source>Low Wood Block</source>
        <translation>Holzblock tief</translation>
    </message>
    <message>
        <source>Mute Cuica</source>
        <translation>Cuica gedämpft</translation>
    </message>
    <message>
        <source>Open Cuica</source>
        <translation>Cuica offen</translation>
    </message>
    <message>
        <source>Mute Triangle</source>
        <translation>Triangel gedämpft</translation>
    </message>
    <message>
        <source>Open Triangle</source>
        <translation>Triangel offen</translation>
    </message>
</context>
<context>
    <name>FileDrops</name>
    <message>
        <source>Vemo Piano And Drum takes MIDI files (.mid, .midi, .kar) and SoundFonts (.sf2, .sf3).</source>
        <translation>Vemo Piano And Drum öffnet MIDI-Dateien (.mid, .midi, .kar) und SoundFonts (.sf2, .sf3).</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>FEHLER!</translation>
    </message>
    <message>
        <source>Replace which melody with %1?</source>
        <extracomment>heading of a menu; %1 is the name of the dropped MIDI file</extracomment>
        <translation>Welche Melodie durch %1 ersetzen?</translation>
    </message>
    <message>
        <source>Track 1: Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number</extracomment>
        <translation>Spur 1: Mel %1</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Acoustic Grand Piano</source>
        <translation>Akustischer Flügel</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Klavier</translation>
    </message>
    <message>
        <source>Bright Acoustic Piano</source>
        <translation>Helles Akustikpiano</translation>
    </message>
    <message>
        <source>Electric Grand Piano</source>
        <translation>Elektrischer Flügel</translation>
    </message>
    <message>
        <source>Honky-tonk Piano</source>
        <translation>Honky-Tonk-Piano</translation>
    </message>
    <message>
        <source>Rhodes Piano</source>
        <translation>Rhodes Piano</translation>
    </message>
    <message>
        <source>Chorused Piano</source>
        <translation>Piano mit Chorus</translation>
    </message>
    <message>
        <source>Harpsichord</source>
        <translation>Cembalo</translation>
    </message>
    <message>
        <source>Clavinet</source>
        <translation>Clavinet</translation>
    </message>
    <message>
        <source>Chromatic Percussion</source>
        <translation>Chrom. Perkussion</translation>
    </message>
    <message>
        <source>Celesta</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <source>Glockenspiel</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <source>Music Box</source>
        <translation>Spieluhr</translation>
    </message>
    <message>
        <source>Vibraphone</source>
        <translation>Vibraphon</translation>
    </message>
    <message>
        <source>Marimba</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>Xylophone</source>
        <translation>Xylophon</translation>
    </message>
    <message>
        <source>Tubular Bells</source>
        <translation>Röhrenglocken</translation>
    </message>
    <message>
        <source>Dulcimer</source>
        <translation>Hackbrett</translation>
    </message>
    <message>
        <source>Organ</source>
        <translation>Orgel</translation>
    </message>
    <message>
        <source>Hammond Organ</source>
        <translation>Hammond-Orgel</translation>
    </message>
    <message>
        <source>Percussive Organ</source>
        <translation>Perkussive Orgel</translation>
    </message>
    <message>
        <source>Rock Organ</source>
        <translation>Rockorgel</translation>
    </message>
    <message>
        <source>Church Organ</source>
        <translation>Kirchenorgel</translation>
    </message>
    <message>
        <source>Reed Organ</source>
        <translation>Harmonium</translation>
    </message>
    <message>
        <source>Accordian</source>
        <translation>Akkordeon</translation>
    </message>
    <message>
        <source>Harmonica</source>
        <translation>Mundharmonika</translation>
    </message>
    <message>
        <source>Tango Accordian</source>
        <translation>Tango-Akkordeon</translation>
    </message>
    <message>
        <source>Guitar</source>
        <translation>Gitarre</translation>
    </message>
    <message>
        <source>Acoustic Guitar (nylon)</source>
        <translation>Akustikgitarre (Nylon)</translation>
    </message>
    <message>
        <source>Acoustic Guitar (steel)</source>
        <translation>Akustikgitarre (Stahl)</translation>
    </message>
    <message>
        <source>Electric Guitar (jazz)</source>
        <translation>E-Gitarre (Jazz)</translation>
    </message>
    <message>
        <source>Electric Guitar (clean)</source>
        <translation>E-Gitarre (Clean)</translation>
    </message>
    <message>
        <source>Electric Guitar (muted)</source>
        <translation>E-Gitarre (gedämpft)</translation>
    </message>
    <message>
        <source>Overdriven Guitar</source>
        <translation>Overdrive-Gitarre</translation>
    </message>
    <message>
        <source>Distortion Guitar</source>
        <translation>Distortion-Gitarre</translation>
    </message>
    <message>
        <source>Guitar Harmonics</source>
        <translation>Gitarren-Flageoletts</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Acoustic Bass</source>
        <translation>Akustikbass</translation>
    </message>
    <message>
        <source>Electric Bass (finger)</source>
        <translation>E-Bass (Finger)</translation>
    </message>
    <message>
        <source>Electric Bass (pick)</source>
        <translation>E-Bass (Plektrum)</translation>
    </message>
    <message>
        <source>Fretless Bass</source>
        <translation>Fretless-Bass</translation>
    </message>
    <message>
        <source>Slap Bass 1</source>
        <translation>Slap Bass 1</translation>
    </message>
    <message>
        <source>Slap Bass 2</source>
        <translation>Slap Bass 2</translation>
    </message>
    <message>
        <source>Synth Bass 1</source>
        <translation>Synth Bass 1</translation>
    </message>
    <message>
        <source>Synth Bass 2</source>
        <translation>Synth Bass 2</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Streicher</translation>
    </message>
    <message>
        <source>Violin</source>
        <translation>Violine</translation>
    </message>
    <message>
        <source>Viola</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Cello</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>Contrabass</source>
        <translation>Kontrabass</translation>
    </message>
    <message>
        <source>Tremolo Strings</source>
        <translation>Tremolo-Streicher</translation>
    </message>
    <message>
        <source>Pizzicato Strings</source>
        <translation>Pizzicato-Streicher</translation>
    </message>
    <message>
        <source>Orchestral Harp</source>
        <translation>Orchesterharfe</translation>
    </message>
    <message>
        <source>Timpani</source>
        <translation>Pauken</translation>
    </message>
    <message>
        <source>Ensemble</source>
        <translation>Ensemble</translation>
    </message>
    <message>
        <source>String Ensemble 1</source>
        <translation>Streicherensemble 1</translation>
    </message>
    <message>
        <source>String Ensemble 2</source>
        <translation>Streicherensemble 2</translation>
    </message>
    <message>
        <source>Synth Strings 1</source>
        <translation>Synth-Streicher 1</translation>
    </message>
    <message>
        <source>Synth Strings 2</source>
        <translation>Synth-Streicher 2</translation>
    </message>
    <message>
        <source>Choir Aahs</source>
        <translation>Chor Aahs</translation>
    </message>
    <message>
        <source>Voice Oohs</source>
        <translation>Stimme Oohs</translation>
    </message>
    <message>
        <source>Synth Voice</source>
        <translation>Synth-Stimme</translation>
    </message>
    <message>
        <source>Orchestra Hit</source>
        <translation>Orchester-Hit</translation>
    </message>
    <message>
        <source>Brass</source>
        <translation>Blechbläser</translation>
    </message>
    <message>
        <source>Trumpet</source>
        <translation>Trompete</translation>
    </message>
    <message>
        <source>Trombone</source>
        <translation>Posaune</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Muted Trumpet</source>
        <translation>Gedämpfte Trompete</translation>
    </message>
    <message>
        <source>French Horn</source>
        <translation>Waldhorn</translation>
    </message>
    <message>
        <source>Brass Section</source>
        <translation>Blechbläsersatz</translation>
    </message>
    <message>
        <source>Synth Brass 1</source>
        <translation>Synth Brass 1</translation>
    </message>
    <message>
        <source>Synth Brass 2</source>
        <translation>Synth Brass 2</translation>
    </message>
    <message>
        <source>Reed</source>
        <translation>Rohrblatt</translation>
    </message>
    <message>
        <source>Soprano Sax</source>
        <translation>Sopransaxophon</translation>
    </message>
    <message>
        <source>Alto Sax</source>
        <translation>Altsaxophon</translation>
    </message>
    <message>
        <source>Tenor Sax</source>
        <translation>Tenorsaxophon</translation>
    </message>
    <message>
        <source>Baritone Sax</source>
        <translation>Baritonsaxophon</translation>
    </message>
    <message>
        <source>Oboe</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <source>English Horn</source>
        <translation>Englischhorn</translation>
    </message>
    <message>
        <source>Bassoon</source>
        <translation>Fagott</translation>
    </message>
    <message>
        <source>Clarinet</source>
        <translation>Klarinette</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>Flöten</translation>
    </message>
    <message>
        <source>Piccolo</source>
        <translation>Piccoloflöte</translation>
    </message>
    <message>
        <source>Flute </source>
        <translation>Querflöte </translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Blockflöte</translation>
    </message>
    <message>
        <source>Pan Flute</source>
        <translation>Panflöte</translation>
    </message>
    <message>
        <source>Bottle Blow</source>
        <translation>Flaschenblasen</translation>
    </message>
    <message>
        <source>Shakuhachi</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>Whistle</source>
        <translation>Pfeifen</translation>
    </message>
    <message>
        <source>Ocarina</source>
        <translation>Okarina</translation>
    </message>
    <message>
        <source>Synth Lead</source>
        <translation>Synth Lead</translation>
    </message>
    <message>
        <source>Lead 1 (square)</source>
        <translation>Lead 1 (Rechteck)</translation>
    </message>
    <message>
        <source>Lead 2 (sawtooth)</source>
        <translation>Lead 2 (Sägezahn)</translation>
    </message>
    <message>
        <source>Lead 3 (caliope lead)</source>
        <translation>Lead 3 (Calliope)</translation>
    </message>
    <message>
        <source>Lead 4 (chiff lead)</source>
        <translation>Lead 4 (Chiff)</translation>
    </message>
    <message>
        <source>Lead 5 (charang)</source>
        <translation>Lead 5 (Charang)</translation>
    </message>
    <message>
        <source>Lead 6 (voice)</source>
        <translation>Lead 6 (Stimme)</translation>
    </message>
    <message>
        <source>Lead 7 (fifths)</source>
        <translation>Lead 7 (Quinten)</translation>
    </message>
    <message>
        <source>Lead 8 (brass + lead)</source>
        <translation>Lead 8 (Brass + Lead)</translation>
    </message>
    <message>
        <source>Synth Pad</source>
        <translation>Synth Pad</translation>
    </message>
    <message>
        <source>Pad 1 (new age)</source>
        <translation>Pad 1 (New Age)</translation>
    </message>
    <message>
        <source>Pad 2 (warm)</source>
        <translation>Pad 2 (warm)</translation>
    </message>
    <message>
        <source>Pad 3 (polysynth)</source>
        <translation>Pad 3 (Polysynth)</translation>
    </message>
    <message>
        <source>Pad 4 (choir)</source>
        <translation>Pad 4 (Chor)</translation>
    </message>
    <message>
        <source>Pad 5 (bowed)</source>
        <translation>Pad 5 (gestrichen)</translation>
    </message>
    <message>
        <source>Pad 6 (metallic)</source>
        <translation>Pad 6 (metallisch)</translation>
    </message>
    <message>
        <source>Pad 7 (halo)</source>
        <translation>Pad 7 (Halo)</translation>
    </message>
    <message>
        <source>Pad 8 (sweep)</source>
        <translation>Pad 8 (Sweep)</translation>
    </message>
    <message>
        <source>Synth Effects</source>
        <translation>Synth-Effekte</translation>
    </message>
    <message>
        <source>FX 1 (rain)</source>
        <translation>FX 1 (Regen)</translation>
    </message>
    <message>
        <source>FX 2 (soundtrack)</source>
        <translation>FX 2 (Soundtrack)</translation>
    </message>
    <message>
        <source>FX 3 (crystal)</source>
        <translation>FX 3 (Kristall)</translation>
    </message>
    <message>
        <source>FX 4 (atmosphere)</source>
        <translation>FX 4 (Atmosphäre)</translation>
    </message>
    <message>
        <source>FX 5 (brightness)</source>
        <translation>FX 5 (Brightness)</translation>
    </message>
    <message>
        <source>FX 6 (goblins)</source>
        <translation>FX 6 (Kobolde)</translation>
    </message>
    <message>
        <source>FX 7 (echoes)</source>
        <translation>FX 7 (Echos)</translation>
    </message>
    <message>
        <source>FX 8 (sci-fi)</source>
        <translation>FX 8 (Sci-Fi)</translation>
    </message>
    <message>
        <source>Ethnic</source>
        <translation>Ethno</translation>
    </message>
    <message>
        <source>Sitar</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <source>Banjo</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <source>Shamisen</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <source>Koto</source>
        <translation>Koto</translation>
    </message>
    <message>
        <source>Kalimba</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <source>Bagpipe</source>
        <translation>Dudelsack</translation>
    </message>
    <message>
        <source>Fiddle</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <source>Shanai</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <source>Percussive</source>
        <translation>Perkussiv</translation>
    </message>
    <message>
        <source>Tinkle Bell</source>
        <translation>Glöckchen</translation>
    </message>
    <message>
        <source>Agogo</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <source>Steel Drums</source>
        <translation>Steel Drums</translation>
    </message>
    <message>
        <source>Woodblock</source>
        <translation>Holzblock</translation>
    </message>
    <message>
        <source>Taiko Drum</source>
        <translation>Taiko-Trommel</translation>
    </message>
    <message>
        <source>Melodic Tom</source>
        <translation>Melodic Tom</translation>
    </message>
    <message>
        <source>Synth Drum</source>
        <translation>Synth Drum</translation>
    </message>
    <message>
        <source>Reverse Cymbal</source>
        <translation>Reverse-Becken</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>Soundeffekte</translation>
    </message>
    <message>
        <source>Guitar Fret Noise</source>
        <translation>Gitarren-Bundgeräusch</translation>
    </message>
    <message>
        <source>Breath Noise</source>
        <translation>Atemgeräusch</translation>
    </message>
    <message>
        <source>Seashore</source>
        <translation>Meeresrauschen</translation>
    </message>
    <message>
        <source>Bird Tweet</source>
        <translation>Vogelgezwitscher</translation>
    </message>
    <message>
        <source>Telephone Ring</source>
        <translation>Telefonklingeln</translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation>Hubschrauber</translation>
    </message>
    <message>
        <source>Applause</source>
        <translation>Applaus</translation>
    </message>
    <message>
        <source>Gunshot</source>
        <translation>Schuss</translation>
    </message>
</context>
<context>
    <name>MelodyExchange</name>
    <message>
        <source>%1 holds no melody</source>
        <extracomment>%1 names a melody slot (&quot;Track 1, Mel 3&quot;)</extracomment>
        <translation>%1 enthält keine Melodie</translation>
    </message>
    <message>
        <source>Track %1, Mel %2</source>
        <extracomment>a melody slot: %1 the track (1 or 2), %2 the slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>Spur %1, Mel %2</translation>
    </message>
    <message numerus="yes">
        <source>%n note, %1 s</source>
        <extracomment>the size of a melody: one note and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n Note, %1 s</numerusform>
            <numerusform>%n Noten, %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notes, %1 s</source>
        <extracomment>the size of a melody: how many notes and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n Note, %1 s</numerusform>
            <numerusform>%n Noten, %1 s</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be made into a MIDI file</source>
        <translation>%1 konnte nicht in eine MIDI-Datei umgewandelt werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot read %1: there is no such file</source>
        <translation>%1 kann nicht gelesen werden: Die Datei existiert nicht</translation>
    </message>
    <message>
        <source>cannot read %1: it is not a file</source>
        <translation>%1 kann nicht gelesen werden: Es ist keine Datei</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB: it is no MIDI file of a melody</source>
        <translation>%1 ist größer als %2 MB: Das ist keine MIDI-Datei einer Melodie</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>not a MIDI file</source>
        <translation>keine MIDI-Datei</translation>
    </message>
    <message>
        <source>cannot write %1 for %2: %3</source>
        <translation>%1 für %2 kann nicht geschrieben werden: %3</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>no SoundFont to render with: install fluid-soundfont-gm, or name one as &quot;SoundFont&quot; in the &quot;MIDI OUT&quot; section of Vemo.cfg</source>
        <extracomment>keep the package name, &quot;SoundFont&quot;, &quot;MIDI OUT&quot; and Vemo.cfg as they are: they name a key, a section and a file</extracomment>
        <translation>kein SoundFont zum Rendern: Installieren Sie fluid-soundfont-gm oder tragen Sie einen als &quot;SoundFont&quot; im Abschnitt &quot;MIDI OUT&quot; von Vemo.cfg ein</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg does not exist</source>
        <translation>der in Vemo.cfg angegebene SoundFont %1 existiert nicht</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg cannot be read</source>
        <translation>der in Vemo.cfg angegebene SoundFont %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>no melody to render</source>
        <translation>keine Melodie zum Rendern</translation>
    </message>
    <message>
        <source>cannot render %1: %2</source>
        <translation>%1 kann nicht gerendert werden: %2</translation>
    </message>
</context>
<context>
    <name>MelodyLanes</name>
    <message>
        <source>Drum note %1</source>
        <translation>Drum-Note %1</translation>
    </message>
    <message>
        <source>%1, velocity %2, at %3 s</source>
        <extracomment>a struck note: %1 its sound or note name, %3 the seconds from the melody&apos;s start</extracomment>
        <translation>%1, Anschlagstärke %2, bei %3 s</translation>
    </message>
    <message>
        <source>%1, velocity %2, %3 s to %4 s</source>
        <extracomment>a held note: %1 its note name, %3 and %4 the seconds it starts and ends at</extracomment>
        <translation>%1, Anschlagstärke %2, %3 s bis %4 s</translation>
    </message>
    <message>
        <source>Seconds</source>
        <extracomment>heading of the time ruler; fits about 60 pixels</extracomment>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>seconds on the time ruler</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Recording   %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the seconds recorded so far, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Spur %1   Mel %2   Aufnahme   %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   (empty)   Tempo %3 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the track&apos;s milliseconds a step</extracomment>
        <translation>Spur %1   Mel %2   (leer)   Tempo %3 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Length %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the melody&apos;s seconds, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Spur %1   Mel %2   Länge %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>No melody recorded in this slot</source>
        <translation>In diesem Slot ist keine Melodie aufgenommen</translation>
    </message>
</context>
<context>
    <name>MelodyMenus</name>
    <message>
        <source>ERROR!</source>
        <translation>FEHLER!</translation>
    </message>
    <message>
        <source>Track %1: Mel %2</source>
        <extracomment>a melody slot in a menu; &quot;Mel&quot; short for melody</extracomment>
        <translation>Spur %1: Mel %2</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Export Melody…</source>
        <translation>Melodie exportieren…</translation>
    </message>
    <message>
        <source>Import Melody…</source>
        <translation>Melodie importieren…</translation>
    </message>
    <message>
        <source>Render Melody To Wave…</source>
        <translation>Melodie als Wave rendern…</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Letzten Take rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>%1: back to the melody it held before</source>
        <translation>%1: zurück zur vorherigen Melodie</translation>
    </message>
    <message>
        <source>%1: the newer melody again</source>
        <translation>%1: wieder die neuere Melodie</translation>
    </message>
    <message>
        <source>Both tracks (%1 + %2)</source>
        <translation>Beide Spuren (%1 + %2)</translation>
    </message>
    <message>
        <source>%1 holds no melody.</source>
        <translation>%1 enthält keine Melodie.</translation>
    </message>
    <message>
        <source>Export Melody</source>
        <translation>Melodie exportieren</translation>
    </message>
    <message>
        <source>MIDI File (*.mid)</source>
        <translation>MIDI-Datei (*.mid)</translation>
    </message>
    <message>
        <source>%1 was exported to %2 (%3).</source>
        <translation>%1 wurde nach %2 exportiert (%3).</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Import Melody</source>
        <translation>Melodie importieren</translation>
    </message>
    <message>
        <source>MIDI Files (*.mid *.midi *.smf *.kar);;All Files (*)</source>
        <translation>MIDI-Dateien (*.mid *.midi *.smf *.kar);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Track %1 is recording: stop it before importing a melody.</source>
        <translation>Spur %1 nimmt gerade auf: Stoppen Sie die Aufnahme, bevor Sie eine Melodie importieren.</translation>
    </message>
    <message>
        <source>%1 holds a melody.
Do you want to replace it with %2?</source>
        <translation>%1 enthält eine Melodie.
Möchten Sie sie durch %2 ersetzen?</translation>
    </message>
    <message>
        <source>%1 now holds %2 (%3).</source>
        <translation>%1 enthält jetzt %2 (%3).</translation>
    </message>
    <message>
        <source>Render Melody To Wave</source>
        <translation>Melodie als Wave rendern</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>Wave-Datei (*.wav)</translation>
    </message>
    <message>
        <source>Rendering %1 to %2…</source>
        <translation>%1 wird nach %2 gerendert…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 was rendered to %2 (%3 s of sound in %4 s).</source>
        <translation>%1 wurde nach %2 gerendert (%3 s Klang in %4 s).</translation>
    </message>
</context>
<context>
    <name>MelodyView</name>
    <message>
        <source>Melody View</source>
        <translation>Melodieansicht</translation>
    </message>
    <message>
        <source>Wheel: scroll   Ctrl+Wheel: zoom   Home: whole melody</source>
        <extracomment>how the mouse wheel and the keys move the view; key names such as Ctrl and Home as a keyboard shows them</extracomment>
        <translation>Mausrad: scrollen   Ctrl+Mausrad: zoomen   Home: ganze Melodie</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Letzten Take rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>MidiDrum</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>Kein MIDI-Port / keine Soundkarte vorhanden</translation>
    </message>
    <message>
        <source>Resource Has Been Used</source>
        <translation>Ressource wird bereits verwendet</translation>
    </message>
    <message>
        <source>Unsupported Midi Port </source>
        <translation>Nicht unterstützter MIDI-Port </translation>
    </message>
    <message>
        <source>Wrong Parameter!</source>
        <translation>Falscher Parameter!</translation>
    </message>
    <message>
        <source>Memory Cannot Be Allocated !</source>
        <translation>Speicher kann nicht reserviert werden !</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Midi Note Send Error, Please Check Power!!</source>
        <translation>Fehler beim Senden der MIDI-Note, bitte Power-Schalter prüfen!!</translation>
    </message>
</context>
<context>
    <name>OfflineRender</name>
    <message>
        <source>the rendered sound could not be written</source>
        <translation>der gerenderte Klang konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Dateien des Typs:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Verzeichnis suchen</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Übergeordnetes Verzeichnis</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Gehe zum übergeordneten Verzeichnis</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Wechsle zu Listenansicht</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Wechsle zu Detailansicht</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>&amp;Versteckte Dateien anzeigen</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Neues Verzeichnis</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neues Verzeichnis</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Zuletzt besucht</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Liste der Orte und Lesezeichen</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Die Datei konnte nicht gefunden werden.
Stellen Sie sicher, dass der Dateiname richtig ist.</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Das Verzeichnis konnte nicht gefunden werden.
Stellen Sie sicher, dass der Verzeichnisname richtig ist.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Sind Sie sicher, dass Sie &apos;%1&apos; löschen möchten?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&apos;%1&apos; ist schreibgeschützt.
Möchten Sie die Datei trotzdem löschen?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Das Verzeichnis konnte nicht gelöscht werden.</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mein Computer</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>Kein MIDI-Port / keine Soundkarte vorhanden</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Please Turn On The Power First!</source>
        <translation>Bitte zuerst den Power-Schalter einschalten!</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>the title of a message box</extracomment>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>SoundFont %1: not a SoundFont</source>
        <translation>SoundFont %1: kein SoundFont</translation>
    </message>
    <message>
        <source>The SoundFont could not be loaded; the one in use plays on.

%1</source>
        <translation>Der SoundFont konnte nicht geladen werden; der bisherige spielt weiter.

%1</translation>
    </message>
</context>
<context>
    <name>Smf</name>
    <message>
        <source>a data byte where an event&apos;s status should be, with no earlier status to repeat (running status)</source>
        <translation>ein Datenbyte an der Stelle, an der der Status eines Events stehen sollte, ohne vorherigen Status zum Wiederholen (Running Status)</translation>
    </message>
    <message>
        <source>a tempo event that is not a tempo (%1 bytes, 3 of them non-zero expected)</source>
        <translation>ein Tempo-Event, das kein Tempo ist (%1 Bytes, erwartet: 3, nicht alle null)</translation>
    </message>
    <message>
        <source>status 0x%1, which has no place in a MIDI file</source>
        <translation>Status 0x%1, der in einer MIDI-Datei nicht vorkommen darf</translation>
    </message>
    <message>
        <source>a data byte above 127 inside a channel message</source>
        <translation>ein Datenbyte über 127 in einer Kanalnachricht</translation>
    </message>
    <message>
        <source>a number longer than 4 bytes</source>
        <translation>eine Zahl, die länger als 4 Bytes ist</translation>
    </message>
    <message>
        <source>broken track %1 at byte %2: %3</source>
        <translation>defekte Spur %1 bei Byte %2: %3</translation>
    </message>
    <message>
        <source>truncated track %1: the event at byte %2 runs past the end of its track</source>
        <translation>abgeschnittene Spur %1: Das Event bei Byte %2 reicht über das Ende seiner Spur hinaus</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB; no MIDI file a melody can hold is that large</source>
        <translation>die Datei ist größer als %1 MB; so groß ist keine MIDI-Datei, die in eine Melodie passt</translation>
    </message>
    <message>
        <source>not a Standard MIDI File: it does not start with an &quot;MThd&quot; header</source>
        <translation>keine Standard-MIDI-Datei: Sie beginnt nicht mit einem &quot;MThd&quot;-Header</translation>
    </message>
    <message>
        <source>broken header: it is %1 bytes long, at least 6 expected</source>
        <translation>defekter Header: Er ist %1 Bytes lang, erwartet sind mindestens 6</translation>
    </message>
    <message>
        <source>truncated header: it claims %1 bytes, the file holds %2 after it</source>
        <translation>abgeschnittener Header: Er gibt %1 Bytes an, die Datei enthält danach nur %2</translation>
    </message>
    <message>
        <source>a MIDI file of type 2 (independent patterns) cannot be imported; only types 0 and 1 can</source>
        <translation>eine MIDI-Datei vom Typ 2 (unabhängige Patterns) kann nicht importiert werden; nur Typ 0 und 1 sind möglich</translation>
    </message>
    <message>
        <source>unknown MIDI file type %1; only types 0 and 1 can be imported</source>
        <translation>unbekannter MIDI-Dateityp %1; nur Typ 0 und 1 können importiert werden</translation>
    </message>
    <message>
        <source>broken header: the file holds no tracks</source>
        <translation>defekter Header: Die Datei enthält keine Spuren</translation>
    </message>
    <message>
        <source>broken header: %1 frames a second is not a SMPTE time code (24, 25, 29.97 or 30)</source>
        <translation>defekter Header: %1 Frames pro Sekunde sind kein SMPTE-Timecode (24, 25, 29.97 oder 30)</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a frame</source>
        <translation>defekter Header: eine Auflösung von 0 Ticks pro Frame</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a quarter note</source>
        <translation>defekter Header: eine Auflösung von 0 Ticks pro Viertelnote</translation>
    </message>
    <message>
        <source>truncated: a chunk header at byte %1 is cut off</source>
        <translation>abgeschnitten: Ein Chunk-Header bei Byte %1 ist unvollständig</translation>
    </message>
    <message>
        <source>truncated: the track %1 at byte %2 claims %3 bytes, only %4 are left</source>
        <translation>abgeschnitten: Spur %1 bei Byte %2 gibt %3 Bytes an, nur %4 sind übrig</translation>
    </message>
    <message>
        <source>truncated: the chunk at byte %1 claims %2 bytes, only %3 are left</source>
        <translation>abgeschnitten: Der Chunk bei Byte %1 gibt %2 Bytes an, nur %3 sind übrig</translation>
    </message>
    <message>
        <source>truncated: the header announces %1 tracks, the file holds %2</source>
        <translation>abgeschnitten: Der Header kündigt %1 Spuren an, die Datei enthält %2</translation>
    </message>
    <message>
        <source>all its notes come after %1, and a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>alle Noten liegen nach %1, und eine Melodie umfasst höchstens 54 Minuten 36,7 Sekunden</translation>
    </message>
    <message>
        <source>the file holds no notes or program changes a melody can carry (of a piano channel or the drum channel 10)</source>
        <translation>die Datei enthält keine Noten oder Programmwechsel, die eine Melodie aufnehmen kann (eines Piano-Kanals oder des Drum-Kanals 10)</translation>
    </message>
    <message>
        <source>left out the notes of channels %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <extracomment>%1 is a list of channel numbers (&quot;3, 4&quot;), %2 the number of the piano channel kept</extracomment>
        <translation>Noten der Kanäle %1 ausgelassen: Eine Melodie enthält nur einen Piano-Kanal (hier Kanal %2) und die Drums</translation>
    </message>
    <message>
        <source>left out the notes of channel %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <translation>Noten von Kanal %1 ausgelassen: Eine Melodie enthält nur einen Piano-Kanal (hier Kanal %2) und die Drums</translation>
    </message>
    <message>
        <source>left out %1 controller, pitch bend and pressure messages: a melody carries notes and program changes</source>
        <translation>%1 Controller-, Pitchbend- und Aftertouch-Meldungen ausgelassen: Eine Melodie enthält nur Noten und Programmwechsel</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most %2 events</source>
        <translation>bei %1 abgeschnitten: Eine Melodie enthält höchstens %2 Events</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>bei %1 abgeschnitten: Eine Melodie umfasst höchstens 54 Minuten 36,7 Sekunden</translation>
    </message>
</context>
<context>
    <name>TrackMachine</name>
    <message>
        <source>Melody Cannot Be Saved To %1</source>
        <translation>Melodie kann nicht unter %1 gespeichert werden</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>The Recording Interrupted When The Program Last Ended Was Saved In Track %1, Mel %2.</source>
        <extracomment>%1 is the track (1 or 2), %2 the melody slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>Die beim letzten Programmende unterbrochene Aufnahme wurde in Spur %1, Mel %2 gespeichert.</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that tells something</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.</source>
        <translation>Die Aufnahme hat die maximale Anzahl an Events erreicht und wurde gestoppt und gespeichert.</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved.</source>
        <translation>Die Aufnahme hat die maximale Länge (54 Min. 36 Sek.) erreicht und wurde gestoppt und gespeichert.</translation>
    </message>
</context>
<context>
    <name>WaveDevice</name>
    <message>
        <source>No error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Unknown command</source>
        <translation>Unbekannter Befehl</translation>
    </message>
    <message>
        <source>Device is not open</source>
        <translation>Gerät ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Device is already open</source>
        <translation>Gerät ist bereits geöffnet</translation>
    </message>
    <message>
        <source>Bad command parameter</source>
        <translation>Ungültiger Befehlsparameter</translation>
    </message>
    <message>
        <source>No recording device</source>
        <translation>Kein Aufnahmegerät vorhanden</translation>
    </message>
    <message>
        <source>No playback device</source>
        <translation>Kein Wiedergabegerät vorhanden</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot read wave file</source>
        <translation>Wave-Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot write temporary file</source>
        <translation>Temporäre Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Unsupported wave format</source>
        <translation>Nicht unterstütztes Wave-Format</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>Kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>Not a recording device</source>
        <translation>Ist kein Aufnahmegerät</translation>
    </message>
    <message>
        <source>Not a playback device</source>
        <translation>Ist kein Wiedergabegerät</translation>
    </message>
    <message>
        <source>Stop the device first</source>
        <translation>Zuerst das Gerät stoppen</translation>
    </message>
    <message>
        <source>Recording device was lost</source>
        <translation>Aufnahmegerät wurde getrennt</translation>
    </message>
    <message>
        <source>No sound came from the source</source>
        <translation>Von der Quelle kam kein Signal</translation>
    </message>
    <message>
        <source>Sound was lost from the take</source>
        <translation>Im Take ist Audio verloren gegangen</translation>
    </message>
    <message>
        <source>Unknown wave device error</source>
        <translation>Unbekannter Fehler des Wave-Geräts</translation>
    </message>
</context>
<context>
    <name>WaveFileWriter</name>
    <message>
        <source>already open</source>
        <translation>bereits geöffnet</translation>
    </message>
    <message>
        <source>only 16-bit PCM can be written</source>
        <translation>nur 16-Bit-PCM kann geschrieben werden</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>%1: not open</source>
        <translation>%1: nicht geöffnet</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>nicht geöffnet</translation>
    </message>
    <message>
        <source>not a WAVE file</source>
        <translation>keine WAVE-Datei</translation>
    </message>
    <message>
        <source>no sound format before the sound</source>
        <translation>kein Audioformat vor den Audiodaten</translation>
    </message>
    <message>
        <source>too long for a WAVE file</source>
        <translation>zu lang für eine WAVE-Datei</translation>
    </message>
    <message>
        <source>no sound in the file</source>
        <translation>keine Audiodaten in der Datei</translation>
    </message>
</context>
<context>
    <name>WaveRecProc</name>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>FEHLER!</translation>
    </message>
</context>
<context>
    <name>WaveRecorder</name>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Play wave</source>
        <translation>Wave abspielen</translation>
    </message>
    <message>
        <source>Plays the recorded sound</source>
        <translation>Spielt den aufgenommenen Klang ab</translation>
    </message>
    <message>
        <source>Stop wave</source>
        <translation>Wave stoppen</translation>
    </message>
    <message>
        <source>Stops playing or recording</source>
        <translation>Stoppt Wiedergabe oder Aufnahme</translation>
    </message>
    <message>
        <source>Record wave</source>
        <translation>Wave aufnehmen</translation>
    </message>
    <message>
        <source>Records the sound</source>
        <translation>Nimmt den Klang auf</translation>
    </message>
    <message>
        <source>Save wave</source>
        <translation>Wave speichern</translation>
    </message>
    <message>
        <source>Saves the recording as a WAVE file</source>
        <translation>Speichert die Aufnahme als WAVE-Datei</translation>
    </message>
    <message>
        <source>Wave recorder status</source>
        <translation>Status des Wave-Rekorders</translation>
    </message>
</context>
<context>
    <name>WaveStatus</name>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Length : %2:%3</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break): %1 the kilobytes recorded, %2:%3 minutes and seconds</extracomment>
        <translation>Aufgenommen : %1 KB<byte value="xd"/>
Länge : %2:%3</translation>
    </message>
    <message>
        <source>Peak: silence</source>
        <extracomment>the loudest sample of a wave take that holds no sound</extracomment>
        <translation>Spitze: Stille</translation>
    </message>
    <message>
        <source>Peak %1 dBFS</source>
        <extracomment>the loudest sample of a wave take, %1 in dB below full scale (&quot;-6.0&quot;)</extracomment>
        <translation>Spitze %1 dBFS</translation>
    </message>
    <message>
        <source>Peak %1 dBFS, clipped</source>
        <extracomment>%1 is the level in dB below full scale (&quot;0.0&quot;); &quot;clipped&quot;: the take reached full scale and was cut off there</extracomment>
        <translation>Spitze %1 dBFS, übersteuert</translation>
    </message>
    <message>
        <source>%1 dBFS</source>
        <extracomment>the shortest form of &quot;Peak %1 dBFS&quot;, for a narrow display</extracomment>
        <translation>%1 dBFS</translation>
    </message>
</context>
<context>
    <name>WaveTake</name>
    <message>
        <source>Save Current Recorded Music</source>
        <translation>Aktuelle Aufnahme speichern</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>FEHLER!</translation>
    </message>
    <message>
        <source>No private temporary folder</source>
        <translation>Kein privater temporärer Ordner</translation>
    </message>
    <message>
        <source>New Record?, No To Save / Yes For New Record</source>
        <translation>Neue Aufnahme? Nein = speichern / Ja = neue Aufnahme</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that asks something</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Cannot delete the old take</source>
        <translation>Der alte Take kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Finishing the take %2 s</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break) while Stop waits for the end of the take: %1 the kilobytes recorded, %2 the seconds waited so far (&quot;1.5&quot;)</extracomment>
        <translation>Aufgenommen : %1 KB<byte value="xd"/>
Take wird abgeschlossen %2 s</translation>
    </message>
    <message>
        <source>Wave File(*.wav)|*.wav</source>
        <extracomment>a file type in the save dialog: translate the words before &quot;(&quot;, keep &quot;(*.wav)|*.wav&quot; as it is</extracomment>
        <translation>Wave-Datei(*.wav)|*.wav</translation>
    </message>
    <message>
        <source>Cannot read the recorded take</source>
        <translation>Der aufgenommene Take kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The recorded take is missing</source>
        <translation>Der aufgenommene Take fehlt</translation>
    </message>
    <message>
        <source>Cannot write file
%1: %2</source>
        <translation>Datei kann nicht geschrieben werden
%1: %2</translation>
    </message>
    <message>
        <source>A take recorded until %1 was kept from an earlier run.
</source>
        <translation>Ein bis %1 aufgenommener Take aus einer früheren Sitzung wurde aufbewahrt.
</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Version %1.%2</source>
        <translation>Version %1.%2</translation>
    </message>
    <message>
        <source>Vemo Piano And Drum is a small music program for the desktop. It puts a piano of 37 keys and a kit of 16 drum pads on the screen, and both sound at once through the built-in General MIDI synthesizer.

Play the piano with the mouse or the computer keyboard, pick any of the 128 General MIDI instruments, and set the octave, the transposition, the volume and the reverb to taste. Play the drums with the mouse, the keyboard or a joystick, and give every pad the percussion sound you like.

Two melody tracks record what you play, keep five melodies each and play them back in a loop at the tempo you choose, so you can play along with yourself. The wave recorder captures the sound input and saves it as a WAVE file.

Switch the power ON first, then play. Press F1 at any time to come back to this window; a right click on the piano opens the menu with the shortcut list and the drum key settings.

Vemo Piano And Drum is free to use and to share, and it stays free. Questions, ideas, drum sets of your own and bug reports are all welcome at:        
vemo.pianodrum@example.org</source>
        <extracomment>the About window&apos;s description; keep the mail address at its end as it is</extracomment>
        <translation>Vemo Piano And Drum ist ein kleines Musikprogramm für den Desktop. Es bringt ein Klavier mit 37 Tasten und ein Set aus 16 Drum-Pads auf den Bildschirm, und beide erklingen gleichzeitig über den eingebauten General-MIDI-Synthesizer.

Spielen Sie das Klavier mit der Maus oder der Computertastatur, wählen Sie eines der 128 General-MIDI-Instrumente und stellen Sie Oktave, Transponierung, Lautstärke und Hall nach Geschmack ein. Spielen Sie die Drums mit der Maus, der Tastatur oder einem Joystick, und geben Sie jedem Pad den Percussion-Sound, der Ihnen gefällt.

Zwei Melodiespuren nehmen auf, was Sie spielen, speichern je fünf Melodien und spielen sie im gewählten Tempo als Loop ab – so können Sie zu sich selbst mitspielen. Der Wave-Rekorder nimmt den Audioeingang auf und speichert ihn als WAVE-Datei.

Stellen Sie zuerst den Power-Schalter auf EIN und spielen Sie dann los. Mit F1 kommen Sie jederzeit zu diesem Fenster zurück; ein Rechtsklick auf das Klavier öffnet das Menü mit der Liste der Tastenkürzel und den Einstellungen der Drum-Tasten.

Vemo Piano And Drum ist kostenlos und darf frei weitergegeben werden – und das bleibt auch so. Fragen, Ideen, eigene Drum-Sets und Fehlerberichte sind jederzeit willkommen unter:        
vemo.pianodrum@example.org</translation>
    </message>
    <message>
        <source>Vemo Piano And Drum - Read Me First

1. Switch the power ON. Until then the piano, the drums, the recorders and the
   shortcut keys stay silent; the right-click menu still works.
2. Play the piano with the mouse or with the letters shown on the keys (switch
   the key letters on to see them). Shift and Control move the octave.
3. Play the drums with the mouse, their keys or a joystick. The menu item
   Set Drum Keys gives each pad its sound and its key or joystick button.
4. Pick the instrument with the button in the Sound Instrument frame, or F12.
5. Each melody track keeps five melodies. Record with the track&apos;s record button, play
   them back in a loop, and set the tempo with the slider beside the track.
6. The wave recorder records the sound input. Choose the monitor of your
   speakers as the input in the sound settings to record what the program
   plays, then save the take as a WAVE file.

Your settings (Vemo.cfg) and melodies (AutoRec0 to AutoRec24) are kept in the
program&apos;s folder, or in ~/.config/vemo-piano when that folder is read-only.</source>
        <extracomment>the ReadMe text, shown as plain text with its line breaks; keep Vemo.cfg, AutoRec0, AutoRec24 and ~/.config/vemo-piano as they are</extracomment>
        <translation>Vemo Piano And Drum - Bitte zuerst lesen

1. Stellen Sie den Power-Schalter auf EIN. Bis dahin bleiben Klavier, Drums,
   Rekorder und Tastenkürzel stumm; das Rechtsklick-Menü funktioniert trotzdem.
2. Spielen Sie das Klavier mit der Maus oder mit den Buchstaben auf den Tasten
   (schalten Sie die Tastenbeschriftung ein, um sie zu sehen). Shift und Control
   verschieben die Oktave.
3. Spielen Sie die Drums mit der Maus, ihren Tasten oder einem Joystick. Der
   Menüpunkt „Drum-Tasten zuweisen“ gibt jedem Pad seinen Klang und seine Taste
   oder seinen Joystick-Knopf.
4. Wählen Sie das Instrument mit der Schaltfläche im Rahmen „Instrument“ oder
   mit F12.
5. Jede Melodiespur speichert fünf Melodien. Nehmen Sie mit der Aufnahmetaste
   der Spur auf, spielen Sie die Melodien als Loop ab und stellen Sie das Tempo
   mit dem Schieberegler neben der Spur ein.
6. Der Wave-Rekorder nimmt den Audioeingang auf. Wählen Sie in den
   Klangeinstellungen den Monitor Ihrer Lautsprecher als Eingang, um
   aufzunehmen, was das Programm spielt, und speichern Sie den Take dann als
   WAVE-Datei.

Ihre Einstellungen (Vemo.cfg) und Melodien (AutoRec0 bis AutoRec24) liegen im
Ordner des Programms oder in ~/.config/vemo-piano, wenn dieser Ordner
schreibgeschützt ist.</translation>
    </message>
    <message>
        <source>About Me</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Click Here To Donate</source>
        <translation>Zum Spenden hier klicken</translation>
    </message>
    <message>
        <source>Support Register</source>
        <extracomment>the support button&apos;s caption, under its star; fits 120 pixels</extracomment>
        <translation>Unterstützen</translation>
    </message>
    <message>
        <source>Support Vemo Piano And Drum: visit its web page to follow, share and help it grow</source>
        <translation>Vemo Piano And Drum unterstützen: Besuchen Sie die Webseite, um dem Projekt zu folgen, es weiterzuempfehlen und beim Wachsen zu helfen</translation>
    </message>
    <message>
        <source>ReadMe First</source>
        <translation>Zuerst lesen</translation>
    </message>
    <message>
        <source>Check Fo An Update At :</source>
        <extracomment>spelt so on purpose; followed by the web address below it</extracomment>
        <translation>Updates finden Sie unter :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
    <message>
        <source>Opens the ReadMe page</source>
        <translation>Öffnet die Liesmich-Seite</translation>
    </message>
    <message>
        <source>Opens %1</source>
        <extracomment>%1 is the web address</extracomment>
        <translation>Öffnet %1</translation>
    </message>
    <message>
        <source>Update page</source>
        <translation>Update-Seite</translation>
    </message>
    <message>
        <source>Writes a mail</source>
        <translation>Schreibt eine E-Mail</translation>
    </message>
    <message>
        <source>No program on this desktop could open the page. It is at:
%1</source>
        <translation>Kein Programm auf diesem Desktop konnte die Seite öffnen. Sie ist hier zu finden:
%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Shortcut Key  &amp; Info</source>
        <translation>Tastenkürzel  &amp; Info</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Shortcut keys and tips</source>
        <translation>Tastenkürzel und Tipps</translation>
    </message>
    <message>
        <source>Player Shortcuts Key</source>
        <translation>Tastenkürzel zum Spielen</translation>
    </message>
    <message>
        <source>INCREASE 1 OKTAVE</source>
        <extracomment>the shortcut list&apos;s actions say &quot;OKTAVE&quot; on purpose, and &quot;REC1&quot;/&quot;REC2&quot; for the two melody tracks</extracomment>
        <translation>1 OKTAVE HÖHER</translation>
    </message>
    <message>
        <source>DECREASE 1 OKTAVE</source>
        <translation>1 OKTAVE TIEFER</translation>
    </message>
    <message>
        <source>ABOUT ME</source>
        <translation>ÜBER DAS PROGRAMM</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC1</source>
        <translation>MELODIE WECHSELN REC1</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC1</source>
        <translation>START/STOPP MELODIE REC1</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC1</source>
        <translation>AUFNAHME/STOPP MELODIE REC1</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC2</source>
        <translation>MELODIE WECHSELN REC2</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC2</source>
        <translation>START/STOPP MELODIE REC2</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC2</source>
        <translation>AUFNAHME/STOPP MELODIE REC2</translation>
    </message>
    <message>
        <source>PLAY WAVE</source>
        <translation>WAVE ABSPIELEN</translation>
    </message>
    <message>
        <source>RECORD WAVE</source>
        <translation>WAVE AUFNEHMEN</translation>
    </message>
    <message>
        <source>STOP PLAY/RECORD WAVE</source>
        <translation>WAVE STOPPEN</translation>
    </message>
    <message>
        <source>SAVE WAVE</source>
        <translation>WAVE SPEICHERN</translation>
    </message>
    <message>
        <source>CHANGE INSTRUMENT</source>
        <translation>INSTRUMENT WECHSELN</translation>
    </message>
    <message>
        <source>Tips And Info :</source>
        <translation>Tipps und Infos :</translation>
    </message>
    <message>
        <source>1. Auto Rec Can Record From The Other Player, But The Instrument Refer To The Main Piano. The Output 4 Chanel Max With Wav Format</source>
        <translation>1. Die automatische Aufnahme (Auto Rec) kann auch das Spiel eines anderen Players aufnehmen, das Instrument richtet sich aber nach dem Hauptpiano. Die Ausgabe hat höchstens 4 Kanäle im WAV-Format.</translation>
    </message>
    <message>
        <source>2. For The Wave Recording, First You Must Select The Stereo Mix Or Mixed Sound At Your Sound Recording Selection, Right Click Speaker Icon At The Bottom Right Corner,Chose adjust Volume-&gt; Audio-&gt; Sound Recoreding, And Select The Input Recoding Volume.</source>
        <translation>2. Für die Wave-Aufnahme müssen Sie zuerst in Ihrer Auswahl der Aufnahmegeräte „Stereomix“ bzw. den gemischten Klang wählen: Rechtsklick auf das Lautsprechersymbol unten rechts, „Lautstärke anpassen“ -&gt; Audio -&gt; Soundaufnahme wählen und dort die Eingangslautstärke für die Aufnahme einstellen.</translation>
    </message>
</context>
<context>
    <name>frmSound</name>
    <message>
        <source>%1 ms (%2 × %3 frames)</source>
        <extracomment>a sound buffer: %1 its milliseconds, %2 periods of %3 frames</extracomment>
        <translation>%1 ms (%2 × %3 Frames)</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Klangeinstellungen</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Synthesizer</source>
        <translation>Synthesizer</translation>
    </message>
    <message>
        <source>&amp;Gain:</source>
        <translation>&amp;Gain:</translation>
    </message>
    <message>
        <source>&amp;Latency:</source>
        <translation>&amp;Latenz:</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>MIDI-Ports</translation>
    </message>
    <message>
        <source>&amp;Output:</source>
        <translation>&amp;Ausgang:</translation>
    </message>
    <message>
        <source>&amp;Input:</source>
        <translation>&amp;Eingang:</translation>
    </message>
    <message>
        <source>&amp;Power ON at start</source>
        <translation>&amp;Power beim Start EIN</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>MIDI output</source>
        <translation>MIDI-Ausgang</translation>
    </message>
    <message>
        <source>MIDI input</source>
        <translation>MIDI-Eingang</translation>
    </message>
    <message>
        <source>No SoundFont is installed: choose one with Browse…</source>
        <translation>Kein SoundFont installiert: Wählen Sie einen mit „Durchsuchen…“ aus</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>%1 wird geladen…</translation>
    </message>
    <message>
        <source>Choose a SoundFont</source>
        <translation>SoundFont auswählen</translation>
    </message>
    <message>
        <source>SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;All Files (*)</source>
        <translation>SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>That SoundFont could not be loaded.</source>
        <translation>Dieser SoundFont konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Starts small and grows only when the sound runs dry</source>
        <translation>Beginnt mit kleinem Puffer und vergrößert ihn nur bei Aussetzern</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Interner Synthesizer</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Alle Eingänge</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Keiner</translation>
    </message>
</context>
<context>
    <name>frmTone</name>
    <message>
        <source>Choose Instrument</source>
        <translation>Instrument wählen</translation>
    </message>
    <message>
        <source>%1, the instrument playing now</source>
        <translation>%1, das gerade gespielte Instrument</translation>
    </message>
</context>
<context>
    <name>frmkey</name>
    <message>
        <source>Drum Key Setting</source>
        <translation>Drum-Tasten einstellen</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Joystick 1</source>
        <translation>Joystick 1</translation>
    </message>
    <message>
        <source>Sound Test</source>
        <translation>Klangtest</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Standard</translation>
    </message>
    <message>
        <source>&amp;Save Setting</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>Joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>Pad %1 sound, %2</source>
        <extracomment>%1 the pad&apos;s number, %2 what strikes it (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>Klang für Pad %1, %2</translation>
    </message>
    <message>
        <source>Sound Test, pad %1</source>
        <translation>Klangtest, Pad %1</translation>
    </message>
    <message>
        <source>Plays the sound chosen for pad %1</source>
        <translation>Spielt den für Pad %1 gewählten Klang</translation>
    </message>
</context>
<context>
    <name>frmpiano</name>
    <message>
        <source>Switch the power ON to play</source>
        <extracomment>tooltip of the power switch while the sound is OFF</extracomment>
        <translation>Zum Spielen den Power-Schalter auf EIN stellen</translation>
    </message>
    <message>
        <source>Drum Controller</source>
        <translation>Drum-Controller</translation>
    </message>
    <message>
        <source>Right Click For PopUp Menu</source>
        <translation>Rechtsklick öffnet das Kontextmenü</translation>
    </message>
    <message>
        <source>OFF</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>AUS</translation>
    </message>
    <message>
        <source>Keys</source>
        <extracomment>toggles the computer key letters on the piano keys; fits a 45-pixel button</extracomment>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>OKTAVE</source>
        <extracomment>caption of the octave chooser (spelt so on purpose); fits 130 pixels</extracomment>
        <translation>OKTAVE</translation>
    </message>
    <message>
        <source>Reverb</source>
        <extracomment>the reverb switch; fits a 55-pixel button</extracomment>
        <translation>Hall</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <translation>Piano-Lautstärke</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Sound Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Auto Player &amp;&amp; Recorder</source>
        <translation>Auto-Wiedergabe &amp;&amp; Aufnahme</translation>
    </message>
    <message>
        <source>WAVE Recorder  </source>
        <translation>WAVE-Rekorder  </translation>
    </message>
    <message>
        <source>EXIT PROGRAM</source>
        <translation>PROGRAMM BEENDEN</translation>
    </message>
    <message>
        <source>Set Drum Keys</source>
        <translation>Drum-Tasten zuweisen</translation>
    </message>
    <message>
        <source>Shortcut Key</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About &amp;Me</source>
        <translation>Ü&amp;ber das Programm</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>MIDI-Ports</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Klangeinstellungen…</translation>
    </message>
    <message>
        <source>Melody View…</source>
        <translation>Melodieansicht…</translation>
    </message>
    <message>
        <source>%1 of 127</source>
        <translation>%1 von 127</translation>
    </message>
    <message>
        <source>Drum Volume</source>
        <translation>Drum-Lautstärke</translation>
    </message>
    <message>
        <source>1 semitone up</source>
        <translation>1 Halbton höher</translation>
    </message>
    <message>
        <source>%1 semitones up</source>
        <translation>%1 Halbtöne höher</translation>
    </message>
    <message>
        <source>%1 ms a step</source>
        <translation>%1 ms pro Schritt</translation>
    </message>
    <message>
        <source>Track 1 tempo</source>
        <translation>Tempo Spur 1</translation>
    </message>
    <message>
        <source>Track 2 tempo</source>
        <translation>Tempo Spur 2</translation>
    </message>
    <message>
        <source>ON</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>EIN</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Interner Synthesizer</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Alle Eingänge</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>%1, key %2</source>
        <extracomment>%1 a note name such as C4, %2 the computer key that plays it</extracomment>
        <translation>%1, Taste %2</translation>
    </message>
    <message>
        <source>White piano key</source>
        <translation>Weiße Klaviertaste</translation>
    </message>
    <message>
        <source>Black piano key</source>
        <translation>Schwarze Klaviertaste</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>Joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>%1 the drum sound, %2 what strikes the pad (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Drum pad %1</source>
        <translation>Drum-Pad %1</translation>
    </message>
    <message>
        <source>Power ON</source>
        <translation>Power EIN</translation>
    </message>
    <message>
        <source>Power OFF</source>
        <translation>Power AUS</translation>
    </message>
    <message>
        <source>The synthesizer is starting</source>
        <translation>Der Synthesizer startet</translation>
    </message>
    <message>
        <source>Switches the sound off</source>
        <translation>Schaltet den Klang aus</translation>
    </message>
    <message>
        <source>Switches the sound on</source>
        <translation>Schaltet den Klang ein</translation>
    </message>
    <message>
        <source>Key letters</source>
        <translation>Tastenbeschriftung</translation>
    </message>
    <message>
        <source>Shows the computer keys on the piano keys</source>
        <translation>Zeigt die Computertasten auf den Klaviertasten an</translation>
    </message>
    <message>
        <source>Octave %1</source>
        <translation>Oktave %1</translation>
    </message>
    <message>
        <source>Key %1 plays %2</source>
        <extracomment>%1 a computer key, %2 a note name such as C4</extracomment>
        <translation>Taste %1 spielt %2</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Instrument: %1</translation>
    </message>
    <message>
        <source>Opens the instrument chooser</source>
        <translation>Öffnet die Instrumentenauswahl</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <comment>label</comment>
        <extracomment>the label above the piano volume bar, in its frame of piano controls; fits 100 pixels</extracomment>
        <translation>Lautstärke</translation>
    </message>
</context>
</TS>
