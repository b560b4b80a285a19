# What the shell tests of the tools share: the build folder, Wine's
# environment, and fail(), which notes a failure and lets the test go on
# (FAILED decides its exit code at the end).
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${SPIRALIX_BUILD:-$ROOT/build}
source "$ROOT/tools/wine-env.sh"
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
