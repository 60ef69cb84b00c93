// How the stand-in receiver reads a catalogue file into a satellite of its
// sky, and the FEC codes it understands. Its own reading, apart from the
// meter's: a meter that cuts a line or picks a FEC wrongly finds no lock.
#pragma once

#include "receiver/sky.h"

#include <optional>
#include <string_view>

namespace sky {

// The receiver's code for a catalogue line's FEC digits ("34"; "91" is
// 9/10) and delivery system ("DVB-S", "S2" or "s2"). A DVB-S line names a
// DVB-S rate, or a DVB-S2 QPSK rate that DVB-S lacks; an S2 line names an
// 8PSK rate, or a QPSK rate that 8PSK lacks. Nothing for any other pair.
std::optional<int> fecCodeOf(std::string_view digits, std::string_view system);

// Whether a code is one of the five DVB-S codes.
bool isDvbSCode(int code);

// One transponder value ("11766,V,27500,34,DVB-S", a ";" comment allowed):
// a whole positive frequency and symbol rate, a polarisation letter V, H, R
// or L, and either no FEC fields (any DVB-S code then fits), FEC fields the
// receiver knows, or FEC fields of a DVB-S line it does not know (any DVB-S
// code fits as well). Nothing for any other value.
std::optional<Transponder> transponderOfValue(std::string_view value);

// The file's satellite: its name ("2=" of [SATTYPE]) and the transponders
// of its [DVB] section ("0=" is the count, not a transponder). LF or CR LF
// line ends.
Satellite satelliteOfFile(std::string_view bytes);

}  // namespace sky
