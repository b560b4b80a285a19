// The commands of spxconv kept in tools/spxconv/.
#pragma once

// spxconv bench [--files N] [--size BYTES]: prints the figures of the
// start-up scan and conversion of damaged foreign formula files; 0 when
// every file is named in the message list, 1 otherwise, -1 on a usage error.
int RunBenchCommand(int argc, char** argv);
