#!/bin/sh
# The window depends on the engine alone: no file under FRONTEND includes a header of the
# kit, the game or the app, and its CMakeLists.txt links none of their libraries.
# Usage: engine_only_test.sh FRONTEND
frontend=${1:?usage: engine_only_test.sh FRONTEND}
[ -d "$frontend" ] || { echo "$frontend: no such folder"; exit 2; }
status=0
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](kit|game|app)/' "$frontend"; then
    echo "the window includes kit, game or app headers (above); reach them through the engine"
    status=1
fi
if grep -nE 'canyon_(kit|game|app|resources)\b' "$frontend/CMakeLists.txt"; then
    echo "$frontend/CMakeLists.txt links a library beyond the engine (above)"
    status=1
fi
[ $status -eq 0 ] && echo "the window depends on the engine only"
exit $status
