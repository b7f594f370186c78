// The class-name and superclass tables, in class-id order.
#include "runtime/object_model.h"

// Names lie end to end with no index, so the name of class id N starts after N terminators. For id
// 2, skip "Object" (7 bytes with its terminator) and "Class" (6), and "String" begins at offset
// 13. Adding, removing or moving a line shifts the ids of the lines after it, so ClassId,
// SuperclassTable and the numbers on the right must change with it. Ids 4 to 12 are the nine array
// classes. The literal's own terminator adds a second zero byte after the last name. Names have
// underscores where Java has dots, so a dotted name does not match an entry as it stands.
const char ClassNameTable[] =
    "Object\0"  // 0
    "Class\0"  // 1
    "String\0"  // 2
    "StringBuffer\0"  // 3
    "ObjectArray\0"  // 4
    "BoolArray\0"  // 5
    "ByteArray\0"  // 6
    "CharArray\0"  // 7
    "ShortArray\0"  // 8
    "IntArray\0"  // 9
    "Long64Array\0"  // 10
    "FloatArray\0"  // 11
    "DoubleArray\0"  // 12
    "com_samsung_util_AudioClip\0"  // 13
    "com_sun_cldc_i18n_uclc_DefaultCaseConverter\0"  // 14
    "java_io_ByteArrayInputStream\0"  // 15
    "java_io_ByteArrayOutputStream\0"  // 16
    "java_io_ConsoleOutputStream\0"  // 17
    "java_io_DataInputStream\0"  // 18
    "java_io_DataOutputStream\0"  // 19
    "java_io_EOFException\0"  // 20
    "java_io_InputStream\0"  // 21
    "java_io_IOException\0"  // 22
    "java_io_OutputStream\0"  // 23
    "java_io_PrintStream\0"  // 24
    "java_io_UTFDataFormatException\0"  // 25
    "java_lang_ArithmeticException\0"  // 26
    "java_lang_ArrayIndexOutOfBoundsException\0"  // 27
    "java_lang_ArrayStoreException\0"  // 28
    "java_lang_Boolean\0"  // 29
    "java_lang_Character\0"  // 30
    "java_lang_ClassNotFoundException\0"  // 31
    "java_lang_Error\0"  // 32
    "java_lang_Exception\0"  // 33
    "java_lang_Float\0"  // 34
    "java_lang_IllegalArgumentException\0"  // 35
    "java_lang_IllegalStateException\0"  // 36
    "java_lang_IndexOutOfBoundsException\0"  // 37
    "java_lang_Integer\0"  // 38
    "java_lang_InterruptedException\0"  // 39
    "java_lang_Long\0"  // 40
    "java_lang_Math\0"  // 41
    "java_lang_NullPointerException\0"  // 42
    "java_lang_Runnable\0"  // 43
    "java_lang_Runtime\0"  // 44
    "java_lang_RuntimeException\0"  // 45
    "java_lang_StringDecoder\0"  // 46
    "java_lang_System\0"  // 47
    "java_lang_Thread\0"  // 48
    "java_lang_Throwable\0"  // 49
    "java_util_Calendar\0"  // 50
    "java_util_CalendarImpl\0"  // 51
    "java_util_Date\0"  // 52
    "java_util_EmptyStackException\0"  // 53
    "java_util_Enumeration\0"  // 54
    "java_util_Hashtable_Entry\0"  // 55
    "java_util_Hashtable_HashtableEnumerator\0"  // 56
    "java_util_Hashtable\0"  // 57
    "java_util_HashtableEntry\0"  // 58
    "java_util_NoSuchElementException\0"  // 59
    "java_util_Random\0"  // 60
    "java_util_Stack\0"  // 61
    "java_util_TimeZone\0"  // 62
    "java_util_TimeZoneImpl\0"  // 63
    "java_util_Vector\0"  // 64
    "javax_microedition_io_Connection\0"  // 65
    "javax_microedition_io_ConnectionNotFoundException\0"  // 66
    "javax_microedition_io_Connector\0"  // 67
    "javax_microedition_io_ContentConnection\0"  // 68
    "javax_microedition_io_File\0"  // 69
    "javax_microedition_io_HttpConnection\0"  // 70
    "javax_microedition_io_InputConnection\0"  // 71
    "javax_microedition_io_OutputConnection\0"  // 72
    "javax_microedition_io_ResourceInputStream\0"  // 73
    "javax_microedition_io_StreamConnection\0"  // 74
    "javax_microedition_lcdui_Canvas\0"  // 75
    "javax_microedition_lcdui_Command\0"  // 76
    "javax_microedition_lcdui_CommandListener\0"  // 77
    "javax_microedition_lcdui_Display\0"  // 78
    "javax_microedition_lcdui_Displayable\0"  // 79
    "javax_microedition_lcdui_Font\0"  // 80
    "javax_microedition_lcdui_Graphics\0"  // 81
    "javax_microedition_lcdui_Image\0"  // 82
    "javax_microedition_lcdui_game_GameCanvas\0"  // 83
    "javax_microedition_lcdui_game_Sprite\0"  // 84
    "javax_microedition_media_Control\0"  // 85
    "javax_microedition_media_Controllable\0"  // 86
    "javax_microedition_media_Manager\0"  // 87
    "javax_microedition_media_MediaException\0"  // 88
    "javax_microedition_media_Player\0"  // 89
    "javax_microedition_media_PlayerListener\0"  // 90
    "javax_microedition_media_control_MIDIControl\0"  // 91
    "javax_microedition_media_control_RateControl\0"  // 92
    "javax_microedition_media_control_TempoControl\0"  // 93
    "javax_microedition_media_control_VolumeControl\0"  // 94
    "javax_microedition_midlet_MIDlet\0"  // 95
    "javax_microedition_rms_InvalidRecordIDException\0"  // 96
    "javax_microedition_rms_RecordComparator\0"  // 97
    "javax_microedition_rms_RecordEnumeration\0"  // 98
    "javax_microedition_rms_RecordEnumerationImpl\0"  // 99
    "javax_microedition_rms_RecordFilter\0"  // 100
    "javax_microedition_rms_RecordListener\0"  // 101
    "javax_microedition_rms_RecordStore\0"  // 102
    "javax_microedition_rms_RecordStoreException\0"  // 103
    "javax_microedition_rms_RecordStoreFullException\0"  // 104
    "javax_microedition_rms_RecordStoreNotFoundException\0"  // 105
    "javax_microedition_rms_RecordStoreNotOpenException\0"  // 106
    "CActor\0"  // 107
    "Game\0"  // 108
    "QuorvTDWM\0"  // 109
    "SoundServer\0"  // 110
    "Sprite\0"  // 111
    ;

// Indexed by class id; an entry holds the id of the superclass. Object's own entry, 0xFEEE, lies
// outside the ids 0 to 111, so a walk upwards must stop there and not use it as an index, while 0
// means Object and not "none". For example, java_lang_ArrayIndexOutOfBoundsException (27) leads to
// 37, 45, 33, 49 and 0. A superclass can have the higher id (20 gives 22), so id order says
// nothing about descent. Implemented interfaces are not recorded: 99 gives 0, not 98. Leaving
// entries out would still compile, and the missing ones would read as 0, that is Object.
const uint32_t SuperclassTable[kClassCount] = {
    0xFEEE, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 21,
    23, 23, 21, 23, 22, 0, 33, 0,
    23, 22, 45, 37, 45, 0, 0, 33,
    49, 49, 0, 45, 45, 45, 0, 33,
    0, 0, 45, 0, 0, 33, 0, 0,
    0, 0, 0, 50, 0, 45, 0, 0,
    0, 0, 0, 45, 0, 64, 0, 62,
    0, 0, 22, 0, 0, 0, 0, 0,
    0, 21, 0, 79, 0, 0, 0, 0,
    0, 0, 0, 75, 0, 0, 0, 0,
    33, 0, 0, 0, 0, 0, 0, 0,
    103, 0, 0, 0, 0, 0, 0, 33,
    103, 103, 103, 0, 75, 95, 0, 0,
};
