// Arbitrary settings-file bytes through the text decoding and the INI reader and writer.
#include <cstddef>
#include <cstdint>

#include "common/ini_file.h"
#include "common/text_file.h"

// Decodes the bytes, parses the text, then reads and changes settings, trapping when a round trip
// or a written value does not come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText d = Decode_Text(bytes);
    // Text that decoded with loss cannot give its bytes back, so only lossless input is held to
    // the round trip.
    if (d.lossless && Encode_Text(d.text, d.encoding) != bytes) __builtin_trap();
    IniFile ini = IniFile::FromText(d.text);
    if (ini.Text() != d.text) __builtin_trap();
    ini.ReadString("Client", "Name", "VZD");
    ini.ReadInteger("Constants", "Max_Tables", 2);
    ini.ReadBool("Constants", "FREE_VERSION", false);
    ini.HasSections();
    ini.WriteString("Client", "Last_run", "45000");
    if (ini.ReadString("Client", "Last_run", "") != "45000") __builtin_trap();
    Encode_Text(ini.Text(), d.encoding);
    return 0;
}
