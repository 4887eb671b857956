# Sourced by the build scripts. step <name> <command...> runs the command and
# prints its wall and CPU seconds (CPU of everything it started, compilers
# included), so the logs show where a build's time goes.
step() {
  local name=$1
  shift
  local TIMEFORMAT='%R %U %S' tf rc=0 wall=0 user=0 sys=0
  tf=$(mktemp)
  # The time report goes to tf, the command's own error output stays put.
  { time "$@" 2>&4 4>&-; } 4>&2 2>"$tf" || rc=$?
  read -r wall user sys <"$tf" || true
  rm -f "$tf"
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" -v rc="$rc" \
    'BEGIN { printf "time: %s: %.1f s wall, %.1f s CPU%s\n", n, w, u + s, rc ? " (failed)" : "" }'
  return "$rc"
}
