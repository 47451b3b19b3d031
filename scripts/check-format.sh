#!/usr/bin/env bash
# Fails when lines a commit changed do not follow .clang-format; untouched lines are never checked.
# By default it checks HEAD against its first parent. A merge commit is passed over: the commits it brings in are
# checked where they were made. Give a base to check a whole branch before landing:
#   bash scripts/check-format.sh main
# The generated schema tables are the generator's output and are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-}"
if [[ -z "$base" ]]; then
  if ! git rev-parse -q --verify "HEAD^1" >/dev/null; then
    echo "check-format: HEAD has no parent: nothing to compare"
    exit 0
  fi
  if git rev-parse -q --verify "HEAD^2" >/dev/null; then
    echo "check-format: HEAD is a merge: its commits were checked where they were made"
    exit 0
  fi
  base="HEAD^1"
fi
# Against a branch name, only what HEAD added since it forked.
base="$(git merge-base "$base" HEAD)"
diff="$(git clang-format --diff --extensions h,hpp,cpp,cc "$base" HEAD -- . ':(exclude)platform/sdai/generated' 2>&1 || true)"
if grep -q '^diff --git' <<<"$diff"; then
  echo "check-format: changed lines do not follow .clang-format (apply with: git clang-format $base):" >&2
  echo "$diff" >&2
  exit 1
fi
echo "check-format: the changed lines follow .clang-format"
