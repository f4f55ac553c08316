<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AutoPlayer</name>
    <message>
        <source>Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number; fits a 45-pixel list</extracomment>
        <translation>Mel %1</translation>
    </message>
    <message>
        <source>Play track 1</source>
        <translation>Reproducir pista 1</translation>
    </message>
    <message>
        <source>Record track 1</source>
        <translation>Grabar pista 1</translation>
    </message>
    <message>
        <source>Play track 2</source>
        <translation>Reproducir pista 2</translation>
    </message>
    <message>
        <source>Record track 2</source>
        <translation>Grabar pista 2</translation>
    </message>
    <message>
        <source>Holds a recording of %1 s</source>
        <translation>Contiene una grabación de %1 s</translation>
    </message>
    <message>
        <source>Play track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Reproducir pista %1, %2</translation>
    </message>
    <message>
        <source>Plays the melody over and over</source>
        <translation>Reproduce la melodía en bucle</translation>
    </message>
    <message>
        <source>Record track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Grabar pista %1, %2</translation>
    </message>
    <message>
        <source>Records what is played into the melody</source>
        <translation>Graba en la melodía lo que se toca</translation>
    </message>
    <message>
        <source>Track %1 melody</source>
        <translation>Melodía de la pista %1</translation>
    </message>
</context>
<context>
    <name>CmdDlg</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ya existe.
¿Quieres reemplazarlo?</translation>
    </message>
</context>
<context>
    <name>DrumSounds</name>
    <message>
        <source>Acoustic Bass Drum</source>
        <translation>Bombo acústico</translation>
    </message>
    <message>
        <source>Bass Drum 1</source>
        <translation>Bombo 1</translation>
    </message>
    <message>
        <source>Side Stick</source>
        <translation>Side stick</translation>
    </message>
    <message>
        <source>Acoustic Snare</source>
        <translation>Caja acústica</translation>
    </message>
    <message>
        <source>Hand Clap</source>
        <translation>Palmas</translation>
    </message>
    <message>
        <source>Electric Snare</source>
        <translation>Caja eléctrica</translation>
    </message>
    <message>
        <source>Low Floor Tom</source>
        <translation>Tom de pie grave</translation>
    </message>
    <message>
        <source>Closed High Hat</source>
        <translation>Hi-hat cerrado</translation>
    </message>
    <message>
        <source>High Floor Tom</source>
        <translation>Tom de pie agudo</translation>
    </message>
    <message>
        <source>Pedal High Hat</source>
        <translation>Hi-hat de pedal</translation>
    </message>
    <message>
        <source>Low Tom</source>
        <translation>Tom grave</translation>
    </message>
    <message>
        <source>Open High Hat</source>
        <translation>Hi-hat abierto</translation>
    </message>
    <message>
        <source>Low-Mid Tom</source>
        <translation>Tom medio grave</translation>
    </message>
    <message>
        <source>High-Mid Tom</source>
        <translation>Tom medio agudo</translation>
    </message>
    <message>
        <source>Crash Cymbal 1</source>
        <translation>Platillo crash 1</translation>
    </message>
    <message>
        <source>High Tom</source>
        <translation>Tom agudo</translation>
    </message>
    <message>
        <source>Ride Cymbal 1</source>
        <translation>Platillo ride 1</translation>
    </message>
    <message>
        <source>Chinese Cymbal</source>
        <translation>Platillo chino</translation>
    </message>
    <message>
        <source>Ride Bell</source>
        <translation>Campana ride</translation>
    </message>
    <message>
        <source>Tambourine</source>
        <translation>Pandereta</translation>
    </message>
    <message>
        <source>Splash Cymbal</source>
        <translation>Platillo splash</translation>
    </message>
    <message>
        <source>Cowbell</source>
        <translation>Cencerro</translation>
    </message>
    <message>
        <source>Crash Cymbal 2</source>
        <translation>Platillo crash 2</translation>
    </message>
    <message>
        <source>Vibraslap</source>
        <translation>Vibraslap</translation>
    </message>
    <message>
        <source>Ride Cymbal 2</source>
        <translation>Platillo ride 2</translation>
    </message>
    <message>
        <source>High Bongo</source>
        <translation>Bongó agudo</translation>
    </message>
    <message>
        <source>Low Bongo</source>
        <translation>Bongó grave</translation>
    </message>
    <message>
        <source>Mute High Conga</source>
        <translation>Conga aguda apagada</translation>
    </message>
    <message>
        <source>Open High Conga</source>
        <translation>Conga aguda abierta</translation>
    </message>
    <message>
        <source>Low Conga</source>
        <translation>Conga grave</translation>
    </message>
    <message>
        <source>High Timbale</source>
        <translation>Timbal agudo</translation>
    </message>
    <message>
        <source>Low Timbale</source>
        <translation>Timbal grave</translation>
    </message>
    <message>
        <source>High Agogo</source>
        <translation>Agogó agudo</translation>
    </message>
    <message>
        <source>Low Agogo</source>
        <translation>Agogó grave</translation>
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
        <translation>Silbato corto</translation>
    </message>
    <message>
        <source>Long Whistle</source>
        <translation>Silbato largo</translation>
    </message>
    <message>
        <source>Short Guiro</source>
        <translation>Güiro corto</translation>
    </message>
    <message>
        <source>Long Guiro</source>
        <translation>Güiro largo</translation>
    </message>
    <message>
        <source>Claves</source>
        <translation>Claves</translation>
    </message>
    <message>
        <source>High Wood Block</source>
        <translation>Caja china aguda</translation>
    </message>
    <message>
        <source>Low Wood Block</source>
        <translation>Caja china grave</translation>
    </message>
    <message>
        <source>Mute Cuica</source>
        <translation>Cuíca apagada</translation>
    </message>
    <message>
        <source>Open Cuica</source>
        <translation>Cuíca abierta</translation>
    </message>
    <message>
        <source>Mute Triangle</source>
        <translation>Triángulo apagado</translation>
    </message>
    <message>
        <source>Open Triangle</source>
        <translation>Triángulo abierto</translation>
    </message>
</context>
<context>
    <name>FileDrops</name>
    <message>
        <source>Vemo Piano And Drum takes MIDI files (.mid, .midi, .kar) and SoundFonts (.sf2, .sf3).</source>
        <translation>Vemo Piano And Drum admite archivos MIDI (.mid, .midi, .kar) y SoundFonts (.sf2, .sf3).</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>¡ERROR!</translation>
    </message>
    <message>
        <source>Replace which melody with %1?</source>
        <extracomment>heading of a menu; %1 is the name of the dropped MIDI file</extracomment>
        <translation>¿Qué melodía quieres reemplazar por %1?</translation>
    </message>
    <message>
        <source>Track 1: Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number</extracomment>
        <translation>Pista 1: Mel %1</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Acoustic Grand Piano</source>
        <translation>Piano de cola acústico</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Bright Acoustic Piano</source>
        <translation>Piano acústico brillante</translation>
    </message>
    <message>
        <source>Electric Grand Piano</source>
        <translation>Piano de cola eléctrico</translation>
    </message>
    <message>
        <source>Honky-tonk Piano</source>
        <translation>Piano honky-tonk</translation>
    </message>
    <message>
        <source>Rhodes Piano</source>
        <translation>Piano Rhodes</translation>
    </message>
    <message>
        <source>Chorused Piano</source>
        <translation>Piano con chorus</translation>
    </message>
    <message>
        <source>Harpsichord</source>
        <translation>Clavecín</translation>
    </message>
    <message>
        <source>Clavinet</source>
        <translation>Clavinet</translation>
    </message>
    <message>
        <source>Chromatic Percussion</source>
        <translation>Percusión cromática</translation>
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
        <translation>Caja de música</translation>
    </message>
    <message>
        <source>Vibraphone</source>
        <translation>Vibráfono</translation>
    </message>
    <message>
        <source>Marimba</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>Xylophone</source>
        <translation>Xilófono</translation>
    </message>
    <message>
        <source>Tubular Bells</source>
        <translation>Campanas tubulares</translation>
    </message>
    <message>
        <source>Dulcimer</source>
        <translation>Dulcémele</translation>
    </message>
    <message>
        <source>Organ</source>
        <translation>Órgano</translation>
    </message>
    <message>
        <source>Hammond Organ</source>
        <translation>Órgano Hammond</translation>
    </message>
    <message>
        <source>Percussive Organ</source>
        <translation>Órgano percusivo</translation>
    </message>
    <message>
        <source>Rock Organ</source>
        <translation>Órgano de rock</translation>
    </message>
    <message>
        <source>Church Organ</source>
        <translation>Órgano de iglesia</translation>
    </message>
    <message>
        <source>Reed Organ</source>
        <translation>Armonio</translation>
    </message>
    <message>
        <source>Accordian</source>
        <translation>Acordeón</translation>
    </message>
    <message>
        <source>Harmonica</source>
        <translation>Armónica</translation>
    </message>
    <message>
        <source>Tango Accordian</source>
        <translation>Bandoneón</translation>
    </message>
    <message>
        <source>Guitar</source>
        <translation>Guitarra</translation>
    </message>
    <message>
        <source>Acoustic Guitar (nylon)</source>
        <translation>Guitarra de nailon</translation>
    </message>
    <message>
        <source>Acoustic Guitar (steel)</source>
        <translation>Guitarra de acero</translation>
    </message>
    <message>
        <source>Electric Guitar (jazz)</source>
        <translation>Guitarra de jazz</translation>
    </message>
    <message>
        <source>Electric Guitar (clean)</source>
        <translation>Guitarra limpia</translation>
    </message>
    <message>
        <source>Electric Guitar (muted)</source>
        <translation>Guitarra apagada</translation>
    </message>
    <message>
        <source>Overdriven Guitar</source>
        <translation>Guitarra saturada</translation>
    </message>
    <message>
        <source>Distortion Guitar</source>
        <translation>Guitarra distorsionada</translation>
    </message>
    <message>
        <source>Guitar Harmonics</source>
        <translation>Armónicos de guitarra</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bajo</translation>
    </message>
    <message>
        <source>Acoustic Bass</source>
        <translation>Bajo acústico</translation>
    </message>
    <message>
        <source>Electric Bass (finger)</source>
        <translation>Bajo eléctrico (dedos)</translation>
    </message>
    <message>
        <source>Electric Bass (pick)</source>
        <translation>Bajo eléctrico (púa)</translation>
    </message>
    <message>
        <source>Fretless Bass</source>
        <translation>Bajo sin trastes</translation>
    </message>
    <message>
        <source>Slap Bass 1</source>
        <translation>Bajo slap 1</translation>
    </message>
    <message>
        <source>Slap Bass 2</source>
        <translation>Bajo slap 2</translation>
    </message>
    <message>
        <source>Synth Bass 1</source>
        <translation>Bajo synth 1</translation>
    </message>
    <message>
        <source>Synth Bass 2</source>
        <translation>Bajo synth 2</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Cuerdas</translation>
    </message>
    <message>
        <source>Violin</source>
        <translation>Violín</translation>
    </message>
    <message>
        <source>Viola</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Cello</source>
        <translation>Chelo</translation>
    </message>
    <message>
        <source>Contrabass</source>
        <translation>Contrabajo</translation>
    </message>
    <message>
        <source>Tremolo Strings</source>
        <translation>Cuerdas en trémolo</translation>
    </message>
    <message>
        <source>Pizzicato Strings</source>
        <translation>Cuerdas en pizzicato</translation>
    </message>
    <message>
        <source>Orchestral Harp</source>
        <translation>Arpa orquestal</translation>
    </message>
    <message>
        <source>Timpani</source>
        <translation>Timbales</translation>
    </message>
    <message>
        <source>Ensemble</source>
        <translation>Conjunto</translation>
    </message>
    <message>
        <source>String Ensemble 1</source>
        <translation>Conjunto de cuerdas 1</translation>
    </message>
    <message>
        <source>String Ensemble 2</source>
        <translation>Conjunto de cuerdas 2</translation>
    </message>
    <message>
        <source>Synth Strings 1</source>
        <translation>Cuerdas synth 1</translation>
    </message>
    <message>
        <source>Synth Strings 2</source>
        <translation>Cuerdas synth 2</translation>
    </message>
    <message>
        <source>Choir Aahs</source>
        <translation>Coro Aahs</translation>
    </message>
    <message>
        <source>Voice Oohs</source>
        <translation>Voz Oohs</translation>
    </message>
    <message>
        <source>Synth Voice</source>
        <translation>Voz synth</translation>
    </message>
    <message>
        <source>Orchestra Hit</source>
        <translation>Golpe orquestal</translation>
    </message>
    <message>
        <source>Brass</source>
        <translation>Metales</translation>
    </message>
    <message>
        <source>Trumpet</source>
        <translation>Trompeta</translation>
    </message>
    <message>
        <source>Trombone</source>
        <translation>Trombón</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Muted Trumpet</source>
        <translation>Trompeta con sordina</translation>
    </message>
    <message>
        <source>French Horn</source>
        <translation>Trompa</translation>
    </message>
    <message>
        <source>Brass Section</source>
        <translation>Sección de metales</translation>
    </message>
    <message>
        <source>Synth Brass 1</source>
        <translation>Metales synth 1</translation>
    </message>
    <message>
        <source>Synth Brass 2</source>
        <translation>Metales synth 2</translation>
    </message>
    <message>
        <source>Reed</source>
        <translation>Lengüeta</translation>
    </message>
    <message>
        <source>Soprano Sax</source>
        <translation>Saxo soprano</translation>
    </message>
    <message>
        <source>Alto Sax</source>
        <translation>Saxo alto</translation>
    </message>
    <message>
        <source>Tenor Sax</source>
        <translation>Saxo tenor</translation>
    </message>
    <message>
        <source>Baritone Sax</source>
        <translation>Saxo barítono</translation>
    </message>
    <message>
        <source>Oboe</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <source>English Horn</source>
        <translation>Corno inglés</translation>
    </message>
    <message>
        <source>Bassoon</source>
        <translation>Fagot</translation>
    </message>
    <message>
        <source>Clarinet</source>
        <translation>Clarinete</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>Flautas</translation>
    </message>
    <message>
        <source>Piccolo</source>
        <translation>Flautín</translation>
    </message>
    <message>
        <source>Flute </source>
        <translation>Flauta </translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Flauta dulce</translation>
    </message>
    <message>
        <source>Pan Flute</source>
        <translation>Flauta de pan</translation>
    </message>
    <message>
        <source>Bottle Blow</source>
        <translation>Botella soplada</translation>
    </message>
    <message>
        <source>Shakuhachi</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>Whistle</source>
        <translation>Silbido</translation>
    </message>
    <message>
        <source>Ocarina</source>
        <translation>Ocarina</translation>
    </message>
    <message>
        <source>Synth Lead</source>
        <translation>Lead synth</translation>
    </message>
    <message>
        <source>Lead 1 (square)</source>
        <translation>Lead 1 (cuadrada)</translation>
    </message>
    <message>
        <source>Lead 2 (sawtooth)</source>
        <translation>Lead 2 (sierra)</translation>
    </message>
    <message>
        <source>Lead 3 (caliope lead)</source>
        <translation>Lead 3 (calíope)</translation>
    </message>
    <message>
        <source>Lead 4 (chiff lead)</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <source>Lead 5 (charang)</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <source>Lead 6 (voice)</source>
        <translation>Lead 6 (voz)</translation>
    </message>
    <message>
        <source>Lead 7 (fifths)</source>
        <translation>Lead 7 (quintas)</translation>
    </message>
    <message>
        <source>Lead 8 (brass + lead)</source>
        <translation>Lead 8 (metales + lead)</translation>
    </message>
    <message>
        <source>Synth Pad</source>
        <translation>Pad synth</translation>
    </message>
    <message>
        <source>Pad 1 (new age)</source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <source>Pad 2 (warm)</source>
        <translation>Pad 2 (cálido)</translation>
    </message>
    <message>
        <source>Pad 3 (polysynth)</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <source>Pad 4 (choir)</source>
        <translation>Pad 4 (coro)</translation>
    </message>
    <message>
        <source>Pad 5 (bowed)</source>
        <translation>Pad 5 (arco)</translation>
    </message>
    <message>
        <source>Pad 6 (metallic)</source>
        <translation>Pad 6 (metálico)</translation>
    </message>
    <message>
        <source>Pad 7 (halo)</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <source>Pad 8 (sweep)</source>
        <translation>Pad 8 (barrido)</translation>
    </message>
    <message>
        <source>Synth Effects</source>
        <translation>Efectos synth</translation>
    </message>
    <message>
        <source>FX 1 (rain)</source>
        <translation>FX 1 (lluvia)</translation>
    </message>
    <message>
        <source>FX 2 (soundtrack)</source>
        <translation>FX 2 (banda sonora)</translation>
    </message>
    <message>
        <source>FX 3 (crystal)</source>
        <translation>FX 3 (cristal)</translation>
    </message>
    <message>
        <source>FX 4 (atmosphere)</source>
        <translation>FX 4 (atmósfera)</translation>
    </message>
    <message>
        <source>FX 5 (brightness)</source>
        <translation>FX 5 (brillo)</translation>
    </message>
    <message>
        <source>FX 6 (goblins)</source>
        <translation>FX 6 (duendes)</translation>
    </message>
    <message>
        <source>FX 7 (echoes)</source>
        <translation>FX 7 (ecos)</translation>
    </message>
    <message>
        <source>FX 8 (sci-fi)</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <source>Ethnic</source>
        <translation>Étnicos</translation>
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
        <translation>Gaita</translation>
    </message>
    <message>
        <source>Fiddle</source>
        <translation>Violín folk</translation>
    </message>
    <message>
        <source>Shanai</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <source>Percussive</source>
        <translation>Percusión</translation>
    </message>
    <message>
        <source>Tinkle Bell</source>
        <translation>Campanillas</translation>
    </message>
    <message>
        <source>Agogo</source>
        <translation>Agogó</translation>
    </message>
    <message>
        <source>Steel Drums</source>
        <translation>Steel drums</translation>
    </message>
    <message>
        <source>Woodblock</source>
        <translation>Caja china</translation>
    </message>
    <message>
        <source>Taiko Drum</source>
        <translation>Tambor taiko</translation>
    </message>
    <message>
        <source>Melodic Tom</source>
        <translation>Tom melódico</translation>
    </message>
    <message>
        <source>Synth Drum</source>
        <translation>Tambor synth</translation>
    </message>
    <message>
        <source>Reverse Cymbal</source>
        <translation>Platillo invertido</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>Efectos de sonido</translation>
    </message>
    <message>
        <source>Guitar Fret Noise</source>
        <translation>Ruido de trastes</translation>
    </message>
    <message>
        <source>Breath Noise</source>
        <translation>Respiración</translation>
    </message>
    <message>
        <source>Seashore</source>
        <translation>Olas</translation>
    </message>
    <message>
        <source>Bird Tweet</source>
        <translation>Pájaros</translation>
    </message>
    <message>
        <source>Telephone Ring</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation>Helicóptero</translation>
    </message>
    <message>
        <source>Applause</source>
        <translation>Aplausos</translation>
    </message>
    <message>
        <source>Gunshot</source>
        <translation>Disparo</translation>
    </message>
</context>
<context>
    <name>MelodyExchange</name>
    <message>
        <source>%1 holds no melody</source>
        <extracomment>%1 names a melody slot (&quot;Track 1, Mel 3&quot;)</extracomment>
        <translation>%1 no contiene ninguna melodía</translation>
    </message>
    <message>
        <source>Track %1, Mel %2</source>
        <extracomment>a melody slot: %1 the track (1 or 2), %2 the slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>Pista %1, Mel %2</translation>
    </message>
    <message numerus="yes">
        <source>%n note, %1 s</source>
        <extracomment>the size of a melody: one note and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n nota, %1 s</numerusform>
            <numerusform>%n notas, %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notes, %1 s</source>
        <extracomment>the size of a melody: how many notes and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n nota, %1 s</numerusform>
            <numerusform>%n notas, %1 s</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be made into a MIDI file</source>
        <translation>%1 no se pudo convertir en archivo MIDI</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>no se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>cannot read %1: there is no such file</source>
        <translation>no se puede leer %1: el archivo no existe</translation>
    </message>
    <message>
        <source>cannot read %1: it is not a file</source>
        <translation>no se puede leer %1: no es un archivo</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB: it is no MIDI file of a melody</source>
        <translation>%1 ocupa más de %2 MB: no es el archivo MIDI de una melodía</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>no se puede leer %1: %2</translation>
    </message>
    <message>
        <source>not a MIDI file</source>
        <translation>no es un archivo MIDI</translation>
    </message>
    <message>
        <source>cannot write %1 for %2: %3</source>
        <translation>no se puede escribir %1 para %2: %3</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>no SoundFont to render with: install fluid-soundfont-gm, or name one as &quot;SoundFont&quot; in the &quot;MIDI OUT&quot; section of Vemo.cfg</source>
        <extracomment>keep the package name, &quot;SoundFont&quot;, &quot;MIDI OUT&quot; and Vemo.cfg as they are: they name a key, a section and a file</extracomment>
        <translation>no hay ningún SoundFont para renderizar: instala fluid-soundfont-gm o indica uno como &quot;SoundFont&quot; en la sección &quot;MIDI OUT&quot; de Vemo.cfg</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg does not exist</source>
        <translation>el SoundFont %1 indicado en Vemo.cfg no existe</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg cannot be read</source>
        <translation>el SoundFont %1 indicado en Vemo.cfg no se puede leer</translation>
    </message>
    <message>
        <source>no melody to render</source>
        <translation>no hay ninguna melodía que renderizar</translation>
    </message>
    <message>
        <source>cannot render %1: %2</source>
        <translation>no se puede renderizar %1: %2</translation>
    </message>
</context>
<context>
    <name>MelodyLanes</name>
    <message>
        <source>Drum note %1</source>
        <translation>Nota de batería %1</translation>
    </message>
    <message>
        <source>%1, velocity %2, at %3 s</source>
        <extracomment>a struck note: %1 its sound or note name, %3 the seconds from the melody&apos;s start</extracomment>
        <translation>%1, velocidad %2, en %3 s</translation>
    </message>
    <message>
        <source>%1, velocity %2, %3 s to %4 s</source>
        <extracomment>a held note: %1 its note name, %3 and %4 the seconds it starts and ends at</extracomment>
        <translation>%1, velocidad %2, de %3 s a %4 s</translation>
    </message>
    <message>
        <source>Seconds</source>
        <extracomment>heading of the time ruler; fits about 60 pixels</extracomment>
        <translation>Segundos</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>seconds on the time ruler</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Recording   %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the seconds recorded so far, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Pista %1   Mel %2   Grabando   %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   (empty)   Tempo %3 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the track&apos;s milliseconds a step</extracomment>
        <translation>Pista %1   Mel %2   (vacía)   Tempo %3 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Length %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the melody&apos;s seconds, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Pista %1   Mel %2   Duración %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>No melody recorded in this slot</source>
        <translation>No hay ninguna melodía grabada en esta ranura</translation>
    </message>
</context>
<context>
    <name>MelodyMenus</name>
    <message>
        <source>ERROR!</source>
        <translation>¡ERROR!</translation>
    </message>
    <message>
        <source>Track %1: Mel %2</source>
        <extracomment>a melody slot in a menu; &quot;Mel&quot; short for melody</extracomment>
        <translation>Pista %1: Mel %2</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ya existe.
¿Quieres reemplazarlo?</translation>
    </message>
    <message>
        <source>Export Melody…</source>
        <translation>Exportar melodía…</translation>
    </message>
    <message>
        <source>Import Melody…</source>
        <translation>Importar melodía…</translation>
    </message>
    <message>
        <source>Render Melody To Wave…</source>
        <translation>Renderizar melodía a WAVE…</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Deshacer última toma</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>%1: back to the melody it held before</source>
        <translation>%1: vuelve a la melodía que tenía antes</translation>
    </message>
    <message>
        <source>%1: the newer melody again</source>
        <translation>%1: de nuevo la melodía más reciente</translation>
    </message>
    <message>
        <source>Both tracks (%1 + %2)</source>
        <translation>Ambas pistas (%1 + %2)</translation>
    </message>
    <message>
        <source>%1 holds no melody.</source>
        <translation>%1 no contiene ninguna melodía.</translation>
    </message>
    <message>
        <source>Export Melody</source>
        <translation>Exportar melodía</translation>
    </message>
    <message>
        <source>MIDI File (*.mid)</source>
        <translation>Archivo MIDI (*.mid)</translation>
    </message>
    <message>
        <source>%1 was exported to %2 (%3).</source>
        <translation>%1 se exportó a %2 (%3).</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Import Melody</source>
        <translation>Importar melodía</translation>
    </message>
    <message>
        <source>MIDI Files (*.mid *.midi *.smf *.kar);;All Files (*)</source>
        <translation>Archivos MIDI (*.mid *.midi *.smf *.kar);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Track %1 is recording: stop it before importing a melody.</source>
        <translation>La pista %1 está grabando: detén la grabación antes de importar una melodía.</translation>
    </message>
    <message>
        <source>%1 holds a melody.
Do you want to replace it with %2?</source>
        <translation>%1 contiene una melodía.
¿Quieres reemplazarla por %2?</translation>
    </message>
    <message>
        <source>%1 now holds %2 (%3).</source>
        <translation>%1 contiene ahora %2 (%3).</translation>
    </message>
    <message>
        <source>Render Melody To Wave</source>
        <translation>Renderizar melodía a WAVE</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>Archivo WAVE (*.wav)</translation>
    </message>
    <message>
        <source>Rendering %1 to %2…</source>
        <translation>Renderizando %1 en %2…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>%1 was rendered to %2 (%3 s of sound in %4 s).</source>
        <translation>%1 se renderizó en %2 (%3 s de sonido en %4 s).</translation>
    </message>
</context>
<context>
    <name>MelodyView</name>
    <message>
        <source>Melody View</source>
        <translation>Vista de melodía</translation>
    </message>
    <message>
        <source>Wheel: scroll   Ctrl+Wheel: zoom   Home: whole melody</source>
        <extracomment>how the mouse wheel and the keys move the view; key names such as Ctrl and Home as a keyboard shows them</extracomment>
        <translation>Rueda: desplazar   Ctrl+Rueda: zoom   Inicio: melodía completa</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Deshacer última toma</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Rehacer</translation>
    </message>
</context>
<context>
    <name>MidiDrum</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>No hay ningún puerto MIDI ni tarjeta de sonido</translation>
    </message>
    <message>
        <source>Resource Has Been Used</source>
        <translation>El recurso ya está en uso</translation>
    </message>
    <message>
        <source>Unsupported Midi Port </source>
        <translation>Puerto MIDI no compatible </translation>
    </message>
    <message>
        <source>Wrong Parameter!</source>
        <translation>¡Parámetro incorrecto!</translation>
    </message>
    <message>
        <source>Memory Cannot Be Allocated !</source>
        <translation>¡No se puede asignar memoria!</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Midi Note Send Error, Please Check Power!!</source>
        <translation>Error al enviar la nota MIDI. ¡Comprueba el interruptor de encendido!</translation>
    </message>
</context>
<context>
    <name>OfflineRender</name>
    <message>
        <source>the rendered sound could not be written</source>
        <translation>no se pudo escribir el sonido renderizado</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Ver en:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nombre de fichero:</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Ficheros de tipo:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Seleccionar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Buscar directorio</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Directorio:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Directorio superior</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Crear nueva carpeta</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Vista de lista</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Vista detallada</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Ir atrás</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Ir hacia delante</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>r al directorio superior</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Crear una nueva carpeta</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Cambiar el modo de vista de la lista</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Cambiar a modo de vista detallada</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>Cambia&amp;r de nombre</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Borrar</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Mostrar los fic&amp;heros ocultos</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>&amp;Nueva carpeta</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Lugares recientes</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barra lateral</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Lista de lugares y marcadores</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Directorios</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Fichero no encontrado.
Verifique que el nombre del fichero es correcto.</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Directorio no encontrado.
Verifique que el nombre del directorio es correcto.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>¿Está seguro de que quiere borrar «%1»?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>«%1» está protegido contra escritura.
¿Desea borrarlo de todas formas?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>No fue posible borrar el directorio.</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Clase</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Última modificación</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Mi Equipo</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Equipo</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>No hay ningún puerto MIDI ni tarjeta de sonido</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Please Turn On The Power First!</source>
        <translation>¡Primero pon el interruptor en ON!</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>the title of a message box</extracomment>
        <translation>Error</translation>
    </message>
    <message>
        <source>SoundFont %1: not a SoundFont</source>
        <translation>SoundFont %1: no es un SoundFont</translation>
    </message>
    <message>
        <source>The SoundFont could not be loaded; the one in use plays on.

%1</source>
        <translation>No se pudo cargar el SoundFont; sigue sonando el que está en uso.

%1</translation>
    </message>
</context>
<context>
    <name>Smf</name>
    <message>
        <source>a data byte where an event&apos;s status should be, with no earlier status to repeat (running status)</source>
        <translation>un byte de datos donde debería estar el estado de un evento, sin estado anterior que repetir (running status)</translation>
    </message>
    <message>
        <source>a tempo event that is not a tempo (%1 bytes, 3 of them non-zero expected)</source>
        <translation>un evento de tempo que no es un tempo (%1 bytes; se esperaban 3, no nulos)</translation>
    </message>
    <message>
        <source>status 0x%1, which has no place in a MIDI file</source>
        <translation>estado 0x%1, que no tiene cabida en un archivo MIDI</translation>
    </message>
    <message>
        <source>a data byte above 127 inside a channel message</source>
        <translation>un byte de datos mayor que 127 dentro de un mensaje de canal</translation>
    </message>
    <message>
        <source>a number longer than 4 bytes</source>
        <translation>un número de más de 4 bytes</translation>
    </message>
    <message>
        <source>broken track %1 at byte %2: %3</source>
        <translation>pista %1 dañada en el byte %2: %3</translation>
    </message>
    <message>
        <source>truncated track %1: the event at byte %2 runs past the end of its track</source>
        <translation>pista %1 truncada: el evento del byte %2 sobrepasa el final de su pista</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB; no MIDI file a melody can hold is that large</source>
        <translation>el archivo ocupa más de %1 MB; ningún archivo MIDI que quepa en una melodía es tan grande</translation>
    </message>
    <message>
        <source>not a Standard MIDI File: it does not start with an &quot;MThd&quot; header</source>
        <translation>no es un archivo MIDI estándar: no empieza con una cabecera &quot;MThd&quot;</translation>
    </message>
    <message>
        <source>broken header: it is %1 bytes long, at least 6 expected</source>
        <translation>cabecera dañada: mide %1 bytes y se esperaban al menos 6</translation>
    </message>
    <message>
        <source>truncated header: it claims %1 bytes, the file holds %2 after it</source>
        <translation>cabecera truncada: indica %1 bytes y el archivo tiene %2 después de ella</translation>
    </message>
    <message>
        <source>a MIDI file of type 2 (independent patterns) cannot be imported; only types 0 and 1 can</source>
        <translation>no se puede importar un archivo MIDI de tipo 2 (patrones independientes); solo los de tipo 0 y 1</translation>
    </message>
    <message>
        <source>unknown MIDI file type %1; only types 0 and 1 can be imported</source>
        <translation>tipo de archivo MIDI %1 desconocido; solo se pueden importar los tipos 0 y 1</translation>
    </message>
    <message>
        <source>broken header: the file holds no tracks</source>
        <translation>cabecera dañada: el archivo no contiene pistas</translation>
    </message>
    <message>
        <source>broken header: %1 frames a second is not a SMPTE time code (24, 25, 29.97 or 30)</source>
        <translation>cabecera dañada: %1 frames por segundo no es un código de tiempo SMPTE (24, 25, 29,97 o 30)</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a frame</source>
        <translation>cabecera dañada: una división de 0 ticks por frame</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a quarter note</source>
        <translation>cabecera dañada: una división de 0 ticks por negra</translation>
    </message>
    <message>
        <source>truncated: a chunk header at byte %1 is cut off</source>
        <translation>truncado: la cabecera de un bloque en el byte %1 está cortada</translation>
    </message>
    <message>
        <source>truncated: the track %1 at byte %2 claims %3 bytes, only %4 are left</source>
        <translation>truncado: la pista %1 en el byte %2 indica %3 bytes y solo quedan %4</translation>
    </message>
    <message>
        <source>truncated: the chunk at byte %1 claims %2 bytes, only %3 are left</source>
        <translation>truncado: el bloque en el byte %1 indica %2 bytes y solo quedan %3</translation>
    </message>
    <message>
        <source>truncated: the header announces %1 tracks, the file holds %2</source>
        <translation>truncado: la cabecera anuncia %1 pistas y el archivo contiene %2</translation>
    </message>
    <message>
        <source>all its notes come after %1, and a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>todas sus notas están después de %1, y una melodía dura como máximo 54 minutos 36,7 segundos</translation>
    </message>
    <message>
        <source>the file holds no notes or program changes a melody can carry (of a piano channel or the drum channel 10)</source>
        <translation>el archivo no contiene notas ni cambios de programa que una melodía pueda llevar (de un canal de piano o del canal de batería 10)</translation>
    </message>
    <message>
        <source>left out the notes of channels %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <extracomment>%1 is a list of channel numbers (&quot;3, 4&quot;), %2 the number of the piano channel kept</extracomment>
        <translation>se omitieron las notas de los canales %1: una melodía lleva un solo canal de piano (aquí el canal %2) y la batería</translation>
    </message>
    <message>
        <source>left out the notes of channel %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <translation>se omitieron las notas del canal %1: una melodía lleva un solo canal de piano (aquí el canal %2) y la batería</translation>
    </message>
    <message>
        <source>left out %1 controller, pitch bend and pressure messages: a melody carries notes and program changes</source>
        <translation>se omitieron %1 mensajes de controlador, pitch bend y presión: una melodía lleva notas y cambios de programa</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most %2 events</source>
        <translation>cortado en %1: una melodía contiene como máximo %2 eventos</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>cortado en %1: una melodía dura como máximo 54 minutos 36,7 segundos</translation>
    </message>
</context>
<context>
    <name>TrackMachine</name>
    <message>
        <source>Melody Cannot Be Saved To %1</source>
        <translation>No se puede guardar la melodía en %1</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>The Recording Interrupted When The Program Last Ended Was Saved In Track %1, Mel %2.</source>
        <extracomment>%1 is the track (1 or 2), %2 the melody slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>La grabación interrumpida al cerrarse el programa la última vez se guardó en la pista %1, Mel %2.</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that tells something</extracomment>
        <translation>Información</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.</source>
        <translation>La grabación alcanzó su número máximo de eventos: se ha detenido y guardado.</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved.</source>
        <translation>La grabación alcanzó su duración máxima (54 min 36 s): se ha detenido y guardado.</translation>
    </message>
</context>
<context>
    <name>WaveDevice</name>
    <message>
        <source>No error</source>
        <translation>Sin errores</translation>
    </message>
    <message>
        <source>Unknown command</source>
        <translation>Comando desconocido</translation>
    </message>
    <message>
        <source>Device is not open</source>
        <translation>El dispositivo no está abierto</translation>
    </message>
    <message>
        <source>Device is already open</source>
        <translation>El dispositivo ya está abierto</translation>
    </message>
    <message>
        <source>Bad command parameter</source>
        <translation>Parámetro de comando incorrecto</translation>
    </message>
    <message>
        <source>No recording device</source>
        <translation>No hay dispositivo de grabación</translation>
    </message>
    <message>
        <source>No playback device</source>
        <translation>No hay dispositivo de reproducción</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>No se encontró el archivo</translation>
    </message>
    <message>
        <source>Cannot read wave file</source>
        <translation>No se puede leer el archivo WAVE</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>No se puede escribir el archivo</translation>
    </message>
    <message>
        <source>Cannot write temporary file</source>
        <translation>No se puede escribir el archivo temporal</translation>
    </message>
    <message>
        <source>Unsupported wave format</source>
        <translation>Formato WAVE no compatible</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>No se indicó ningún nombre de archivo</translation>
    </message>
    <message>
        <source>Not a recording device</source>
        <translation>No es un dispositivo de grabación</translation>
    </message>
    <message>
        <source>Not a playback device</source>
        <translation>No es un dispositivo de reproducción</translation>
    </message>
    <message>
        <source>Stop the device first</source>
        <translation>Detén primero el dispositivo</translation>
    </message>
    <message>
        <source>Recording device was lost</source>
        <translation>Se perdió el dispositivo de grabación</translation>
    </message>
    <message>
        <source>No sound came from the source</source>
        <translation>No llegó ningún sonido de la fuente</translation>
    </message>
    <message>
        <source>Sound was lost from the take</source>
        <translation>Se perdió sonido de la toma</translation>
    </message>
    <message>
        <source>Unknown wave device error</source>
        <translation>Error desconocido del dispositivo WAVE</translation>
    </message>
</context>
<context>
    <name>WaveFileWriter</name>
    <message>
        <source>already open</source>
        <translation>ya está abierto</translation>
    </message>
    <message>
        <source>only 16-bit PCM can be written</source>
        <translation>solo se puede escribir PCM de 16 bits</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>%1: not open</source>
        <translation>%1: no está abierto</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>no está abierto</translation>
    </message>
    <message>
        <source>not a WAVE file</source>
        <translation>no es un archivo WAVE</translation>
    </message>
    <message>
        <source>no sound format before the sound</source>
        <translation>no hay formato de sonido antes del sonido</translation>
    </message>
    <message>
        <source>too long for a WAVE file</source>
        <translation>demasiado largo para un archivo WAVE</translation>
    </message>
    <message>
        <source>no sound in the file</source>
        <translation>no hay sonido en el archivo</translation>
    </message>
</context>
<context>
    <name>WaveRecProc</name>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>¡ERROR!</translation>
    </message>
</context>
<context>
    <name>WaveRecorder</name>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Play wave</source>
        <translation>Reproducir WAVE</translation>
    </message>
    <message>
        <source>Plays the recorded sound</source>
        <translation>Reproduce el sonido grabado</translation>
    </message>
    <message>
        <source>Stop wave</source>
        <translation>Detener WAVE</translation>
    </message>
    <message>
        <source>Stops playing or recording</source>
        <translation>Detiene la reproducción o la grabación</translation>
    </message>
    <message>
        <source>Record wave</source>
        <translation>Grabar WAVE</translation>
    </message>
    <message>
        <source>Records the sound</source>
        <translation>Graba el sonido</translation>
    </message>
    <message>
        <source>Save wave</source>
        <translation>Guardar WAVE</translation>
    </message>
    <message>
        <source>Saves the recording as a WAVE file</source>
        <translation>Guarda la grabación como archivo WAVE</translation>
    </message>
    <message>
        <source>Wave recorder status</source>
        <translation>Estado del grabador WAVE</translation>
    </message>
</context>
<context>
    <name>WaveStatus</name>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Length : %2:%3</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break): %1 the kilobytes recorded, %2:%3 minutes and seconds</extracomment>
        <translation>Grabado : %1 KB<byte value="xd"/>
Duración : %2:%3</translation>
    </message>
    <message>
        <source>Peak: silence</source>
        <extracomment>the loudest sample of a wave take that holds no sound</extracomment>
        <translation>Pico: silencio</translation>
    </message>
    <message>
        <source>Peak %1 dBFS</source>
        <extracomment>the loudest sample of a wave take, %1 in dB below full scale (&quot;-6.0&quot;)</extracomment>
        <translation>Pico %1 dBFS</translation>
    </message>
    <message>
        <source>Peak %1 dBFS, clipped</source>
        <extracomment>%1 is the level in dB below full scale (&quot;0.0&quot;); &quot;clipped&quot;: the take reached full scale and was cut off there</extracomment>
        <translation>Pico %1 dBFS, saturado</translation>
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
        <translation>¿Guardar la música grabada?</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>¡ERROR!</translation>
    </message>
    <message>
        <source>No private temporary folder</source>
        <translation>No hay ninguna carpeta temporal privada</translation>
    </message>
    <message>
        <source>New Record?, No To Save / Yes For New Record</source>
        <translation>¿Nueva grabación? No para guardar / Sí para grabar de nuevo</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that asks something</extracomment>
        <translation>Información</translation>
    </message>
    <message>
        <source>Cannot delete the old take</source>
        <translation>No se puede borrar la toma anterior</translation>
    </message>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Finishing the take %2 s</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break) while Stop waits for the end of the take: %1 the kilobytes recorded, %2 the seconds waited so far (&quot;1.5&quot;)</extracomment>
        <translation>Grabado : %1 KB<byte value="xd"/>
Finalizando la toma %2 s</translation>
    </message>
    <message>
        <source>Wave File(*.wav)|*.wav</source>
        <extracomment>a file type in the save dialog: translate the words before &quot;(&quot;, keep &quot;(*.wav)|*.wav&quot; as it is</extracomment>
        <translation>Archivo WAVE(*.wav)|*.wav</translation>
    </message>
    <message>
        <source>Cannot read the recorded take</source>
        <translation>No se puede leer la toma grabada</translation>
    </message>
    <message>
        <source>The recorded take is missing</source>
        <translation>Falta la toma grabada</translation>
    </message>
    <message>
        <source>Cannot write file
%1: %2</source>
        <translation>No se puede escribir el archivo
%1: %2</translation>
    </message>
    <message>
        <source>A take recorded until %1 was kept from an earlier run.
</source>
        <translation>De una sesión anterior se conservó una toma grabada hasta el %1.
</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Version %1.%2</source>
        <translation>Versión %1.%2</translation>
    </message>
    <message>
        <source>Vemo Piano And Drum is a small music program for the desktop. It puts a piano of 37 keys and a kit of 16 drum pads on the screen, and both sound at once through the built-in General MIDI synthesizer.

Play the piano with the mouse or the computer keyboard, pick any of the 128 General MIDI instruments, and set the octave, the transposition, the volume and the reverb to taste. Play the drums with the mouse, the keyboard or a joystick, and give every pad the percussion sound you like.

Two melody tracks record what you play, keep five melodies each and play them back in a loop at the tempo you choose, so you can play along with yourself. The wave recorder captures the sound input and saves it as a WAVE file.

Switch the power ON first, then play. Press F1 at any time to come back to this window; a right click on the piano opens the menu with the shortcut list and the drum key settings.

Vemo Piano And Drum is free to use and to share, and it stays free. Questions, ideas, drum sets of your own and bug reports are all welcome at:        
vemo.pianodrum@example.org</source>
        <extracomment>the About window&apos;s description; keep the mail address at its end as it is</extracomment>
        <translation>Vemo Piano And Drum es un pequeño programa musical para el escritorio. Muestra en pantalla un piano de 37 teclas y una batería de 16 pads, y ambos suenan a la vez a través del sintetizador General MIDI integrado.

Toca el piano con el ratón o con el teclado del ordenador, elige cualquiera de los 128 instrumentos General MIDI y ajusta a tu gusto la octava, la transposición, el volumen y la reverb. Toca la batería con el ratón, el teclado o un joystick, y asigna a cada pad el sonido de percusión que prefieras.

Dos pistas de melodía graban lo que tocas, guardan cinco melodías cada una y las reproducen en bucle al tempo que elijas, para que puedas tocar encima de ti mismo. El grabador WAVE captura la entrada de sonido y la guarda como archivo WAVE.

Primero pon el interruptor en ON y luego toca. Pulsa F1 en cualquier momento para volver a esta ventana; un clic derecho sobre el piano abre el menú con la lista de atajos y los ajustes de las teclas de batería.

Vemo Piano And Drum es gratuito para usar y compartir, y seguirá siéndolo. Preguntas, ideas, kits de batería propios e informes de errores son bienvenidos en:        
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
        <translation>Vemo Piano And Drum - Léeme primero

1. Pon el interruptor en ON. Hasta entonces el piano, la batería, los
   grabadores y los atajos de teclado no suenan; el menú del clic derecho sí
   funciona.
2. Toca el piano con el ratón o con las letras que aparecen en las teclas
   (activa las letras de las teclas para verlas). Shift y Control cambian la
   octava.
3. Toca la batería con el ratón, con sus teclas o con un joystick. La opción
   de menú Teclas de batería asigna a cada pad su sonido y su tecla o botón
   del joystick.
4. Elige el instrumento con el botón del marco Instrumento, o con F12.
5. Cada pista de melodía guarda cinco melodías. Graba con el botón de grabación
   de la pista, reprodúcelas en bucle y ajusta el tempo con el deslizador que
   hay junto a la pista.
6. El grabador WAVE graba la entrada de sonido. Para grabar lo que suena en el
   programa, elige como entrada el monitor de tus altavoces en los ajustes de
   sonido y después guarda la toma como archivo WAVE.

Tus ajustes (Vemo.cfg) y melodías (AutoRec0 a AutoRec24) se guardan en la
carpeta del programa, o en ~/.config/vemo-piano si esa carpeta es de solo
lectura.</translation>
    </message>
    <message>
        <source>About Me</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Click Here To Donate</source>
        <translation>Haz clic aquí para donar</translation>
    </message>
    <message>
        <source>Support Register</source>
        <extracomment>the support button&apos;s caption, under its star; fits 120 pixels</extracomment>
        <translation>Apoyar proyecto</translation>
    </message>
    <message>
        <source>Support Vemo Piano And Drum: visit its web page to follow, share and help it grow</source>
        <translation>Apoya Vemo Piano And Drum: visita su página web para seguirlo, compartirlo y ayudarlo a crecer</translation>
    </message>
    <message>
        <source>ReadMe First</source>
        <translation>Léeme</translation>
    </message>
    <message>
        <source>Check Fo An Update At :</source>
        <extracomment>spelt so on purpose; followed by the web address below it</extracomment>
        <translation>Busca actualizaciones en:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Donar</translation>
    </message>
    <message>
        <source>Opens the ReadMe page</source>
        <translation>Abre la página Léeme</translation>
    </message>
    <message>
        <source>Opens %1</source>
        <extracomment>%1 is the web address</extracomment>
        <translation>Abre %1</translation>
    </message>
    <message>
        <source>Update page</source>
        <translation>Página de actualizaciones</translation>
    </message>
    <message>
        <source>Writes a mail</source>
        <translation>Escribe un correo</translation>
    </message>
    <message>
        <source>No program on this desktop could open the page. It is at:
%1</source>
        <translation>Ningún programa de este escritorio pudo abrir la página. Está en:
%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Información</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Shortcut Key  &amp; Info</source>
        <translation>Atajos de teclado  &amp; info</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Shortcut keys and tips</source>
        <translation>Atajos de teclado y consejos</translation>
    </message>
    <message>
        <source>Player Shortcuts Key</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>INCREASE 1 OKTAVE</source>
        <extracomment>the shortcut list&apos;s actions say &quot;OKTAVE&quot; on purpose, and &quot;REC1&quot;/&quot;REC2&quot; for the two melody tracks</extracomment>
        <translation>SUBIR 1 OCTAVA</translation>
    </message>
    <message>
        <source>DECREASE 1 OKTAVE</source>
        <translation>BAJAR 1 OCTAVA</translation>
    </message>
    <message>
        <source>ABOUT ME</source>
        <translation>ACERCA DE</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC1</source>
        <translation>CAMBIAR MELODÍA REC1</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC1</source>
        <translation>TOCAR/PARAR MELODÍA REC1</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC1</source>
        <translation>GRABAR/PARAR MELODÍA REC1</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC2</source>
        <translation>CAMBIAR MELODÍA REC2</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC2</source>
        <translation>TOCAR/PARAR MELODÍA REC2</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC2</source>
        <translation>GRABAR/PARAR MELODÍA REC2</translation>
    </message>
    <message>
        <source>PLAY WAVE</source>
        <translation>REPRODUCIR WAVE</translation>
    </message>
    <message>
        <source>RECORD WAVE</source>
        <translation>GRABAR WAVE</translation>
    </message>
    <message>
        <source>STOP PLAY/RECORD WAVE</source>
        <translation>PARAR REPROD./GRAB. WAVE</translation>
    </message>
    <message>
        <source>SAVE WAVE</source>
        <translation>GUARDAR WAVE</translation>
    </message>
    <message>
        <source>CHANGE INSTRUMENT</source>
        <translation>CAMBIAR INSTRUMENTO</translation>
    </message>
    <message>
        <source>Tips And Info :</source>
        <translation>Consejos e info:</translation>
    </message>
    <message>
        <source>1. Auto Rec Can Record From The Other Player, But The Instrument Refer To The Main Piano. The Output 4 Chanel Max With Wav Format</source>
        <translation>1. La grabación automática puede grabar lo que toca el otro reproductor, pero el instrumento es siempre el del piano principal. La salida tiene como máximo 4 canales, en formato WAV</translation>
    </message>
    <message>
        <source>2. For The Wave Recording, First You Must Select The Stereo Mix Or Mixed Sound At Your Sound Recording Selection, Right Click Speaker Icon At The Bottom Right Corner,Chose adjust Volume-&gt; Audio-&gt; Sound Recoreding, And Select The Input Recoding Volume.</source>
        <translation>2. Para grabar en WAVE, primero debes seleccionar Mezcla estéreo o sonido mezclado como origen de grabación: haz clic derecho en el icono del altavoz de la esquina inferior derecha, elige Ajustar volumen -&gt; Audio -&gt; Grabación de sonido y selecciona el volumen de la entrada de grabación.</translation>
    </message>
</context>
<context>
    <name>frmSound</name>
    <message>
        <source>%1 ms (%2 × %3 frames)</source>
        <extracomment>a sound buffer: %1 its milliseconds, %2 periods of %3 frames</extracomment>
        <translation>%1 ms (%2 × %3 muestras)</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Ajustes de sonido</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Examinar…</translation>
    </message>
    <message>
        <source>Synthesizer</source>
        <translation>Sintetizador</translation>
    </message>
    <message>
        <source>&amp;Gain:</source>
        <translation>&amp;Ganancia:</translation>
    </message>
    <message>
        <source>&amp;Latency:</source>
        <translation>&amp;Latencia:</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>Puertos MIDI</translation>
    </message>
    <message>
        <source>&amp;Output:</source>
        <translation>&amp;Salida:</translation>
    </message>
    <message>
        <source>&amp;Input:</source>
        <translation>&amp;Entrada:</translation>
    </message>
    <message>
        <source>&amp;Power ON at start</source>
        <translation>E&amp;ncender al iniciar</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latencia</translation>
    </message>
    <message>
        <source>MIDI output</source>
        <translation>Salida MIDI</translation>
    </message>
    <message>
        <source>MIDI input</source>
        <translation>Entrada MIDI</translation>
    </message>
    <message>
        <source>No SoundFont is installed: choose one with Browse…</source>
        <translation>No hay ningún SoundFont instalado: elige uno con Examinar…</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>Cargando %1…</translation>
    </message>
    <message>
        <source>Choose a SoundFont</source>
        <translation>Elegir un SoundFont</translation>
    </message>
    <message>
        <source>SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;All Files (*)</source>
        <translation>SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>That SoundFont could not be loaded.</source>
        <translation>No se pudo cargar ese SoundFont.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Starts small and grows only when the sound runs dry</source>
        <translation>Empieza con un búfer pequeño y solo lo amplía cuando el sonido se corta</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Sintetizador interno</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (no encontrado)</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Todas las entradas</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Ninguna</translation>
    </message>
</context>
<context>
    <name>frmTone</name>
    <message>
        <source>Choose Instrument</source>
        <translation>Elegir instrumento</translation>
    </message>
    <message>
        <source>%1, the instrument playing now</source>
        <translation>%1, el instrumento que suena ahora</translation>
    </message>
</context>
<context>
    <name>frmkey</name>
    <message>
        <source>Drum Key Setting</source>
        <translation>Teclas de batería</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Teclado</translation>
    </message>
    <message>
        <source>Joystick 1</source>
        <translation>Joystick 1</translation>
    </message>
    <message>
        <source>Sound Test</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>Por &amp;defecto</translation>
    </message>
    <message>
        <source>&amp;Save Setting</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>tecla %1</translation>
    </message>
    <message>
        <source>Pad %1 sound, %2</source>
        <extracomment>%1 the pad&apos;s number, %2 what strikes it (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>Sonido del pad %1, %2</translation>
    </message>
    <message>
        <source>Sound Test, pad %1</source>
        <translation>Probar sonido, pad %1</translation>
    </message>
    <message>
        <source>Plays the sound chosen for pad %1</source>
        <translation>Toca el sonido elegido para el pad %1</translation>
    </message>
</context>
<context>
    <name>frmpiano</name>
    <message>
        <source>Switch the power ON to play</source>
        <extracomment>tooltip of the power switch while the sound is OFF</extracomment>
        <translation>Pon el interruptor en ON para tocar</translation>
    </message>
    <message>
        <source>Drum Controller</source>
        <translation>Control de batería</translation>
    </message>
    <message>
        <source>Right Click For PopUp Menu</source>
        <translation>Clic derecho: menú contextual</translation>
    </message>
    <message>
        <source>OFF</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Keys</source>
        <extracomment>toggles the computer key letters on the piano keys; fits a 45-pixel button</extracomment>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>OKTAVE</source>
        <extracomment>caption of the octave chooser (spelt so on purpose); fits 130 pixels</extracomment>
        <translation>OCTAVA</translation>
    </message>
    <message>
        <source>Reverb</source>
        <extracomment>the reverb switch; fits a 55-pixel button</extracomment>
        <translation>Reverb</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <translation>Volumen piano</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Sound Instrument</source>
        <translation>Instrumento</translation>
    </message>
    <message>
        <source>Auto Player &amp;&amp; Recorder</source>
        <translation>Reproducción &amp;&amp; grabación</translation>
    </message>
    <message>
        <source>WAVE Recorder  </source>
        <translation>Grabador WAVE  </translation>
    </message>
    <message>
        <source>EXIT PROGRAM</source>
        <translation>CERRAR PROGRAMA</translation>
    </message>
    <message>
        <source>Set Drum Keys</source>
        <translation>Teclas de batería</translation>
    </message>
    <message>
        <source>Shortcut Key</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>About &amp;Me</source>
        <translation>&amp;Acerca de</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>Puertos MIDI</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Ajustes de sonido…</translation>
    </message>
    <message>
        <source>Melody View…</source>
        <translation>Vista de melodía…</translation>
    </message>
    <message>
        <source>%1 of 127</source>
        <translation>%1 de 127</translation>
    </message>
    <message>
        <source>Drum Volume</source>
        <translation>Volumen batería</translation>
    </message>
    <message>
        <source>1 semitone up</source>
        <translation>1 semitono arriba</translation>
    </message>
    <message>
        <source>%1 semitones up</source>
        <translation>%1 semitonos arriba</translation>
    </message>
    <message>
        <source>%1 ms a step</source>
        <translation>%1 ms por paso</translation>
    </message>
    <message>
        <source>Track 1 tempo</source>
        <translation>Tempo de la pista 1</translation>
    </message>
    <message>
        <source>Track 2 tempo</source>
        <translation>Tempo de la pista 2</translation>
    </message>
    <message>
        <source>ON</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>ON</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Sintetizador interno</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Todas las entradas</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>%1, key %2</source>
        <extracomment>%1 a note name such as C4, %2 the computer key that plays it</extracomment>
        <translation>%1, tecla %2</translation>
    </message>
    <message>
        <source>White piano key</source>
        <translation>Tecla blanca del piano</translation>
    </message>
    <message>
        <source>Black piano key</source>
        <translation>Tecla negra del piano</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>tecla %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>%1 the drum sound, %2 what strikes the pad (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Drum pad %1</source>
        <translation>Pad de batería %1</translation>
    </message>
    <message>
        <source>Power ON</source>
        <translation>Encendido (ON)</translation>
    </message>
    <message>
        <source>Power OFF</source>
        <translation>Apagado (OFF)</translation>
    </message>
    <message>
        <source>The synthesizer is starting</source>
        <translation>El sintetizador se está iniciando</translation>
    </message>
    <message>
        <source>Switches the sound off</source>
        <translation>Apaga el sonido</translation>
    </message>
    <message>
        <source>Switches the sound on</source>
        <translation>Enciende el sonido</translation>
    </message>
    <message>
        <source>Key letters</source>
        <translation>Letras en las teclas</translation>
    </message>
    <message>
        <source>Shows the computer keys on the piano keys</source>
        <translation>Muestra las teclas del ordenador sobre las teclas del piano</translation>
    </message>
    <message>
        <source>Octave %1</source>
        <translation>Octava %1</translation>
    </message>
    <message>
        <source>Key %1 plays %2</source>
        <extracomment>%1 a computer key, %2 a note name such as C4</extracomment>
        <translation>La tecla %1 toca %2</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Instrumento: %1</translation>
    </message>
    <message>
        <source>Opens the instrument chooser</source>
        <translation>Abre el selector de instrumentos</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Cerrar el programa</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <comment>label</comment>
        <extracomment>the label above the piano volume bar, in its frame of piano controls; fits 100 pixels</extracomment>
        <translation>Volumen piano</translation>
    </message>
</context>
</TS>
