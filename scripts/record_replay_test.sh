#!/usr/bin/env bash
# Records a short window session under Xvfb, driven by xdotool as a parent and child would,
# replays the recording headless and compares the state both reached. Skips (77) without Xvfb.
set -uo pipefail
tinsel=$1
content=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/deps.sh installs it)"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/session.sh" <<'INNER'
#!/usr/bin/env bash
set -u
tinsel=$1 content=$2 out=$3 data=$4
# The X server is the display here, whatever the test environment asked SDL for.
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$tinsel" --record "$out" --data-dir "$data" --seed 4 --content "$content" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tinsel$' | head -1)
if [ -z "$wid" ]; then kill "$pid"; echo "no window came up"; exit 1; fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
cx=$((WIDTH / 2)) cy=$((HEIGHT / 2))
# The frame is 16:9 and fitted; 720 px tall here, so an overlay unit is a pixel and a world
# unit is 112.5 px.
sleep 1
# Consent was given on an earlier run, so the splash goes on by itself; a tap where the agree
# button would be finds nothing.
xdotool mousemove --window "$wid" $((cx + 250)) $((cy + 140)) click 1
sleep 6                                                                  # splash, then the menu slides in (slack for a busy machine)
xdotool mousemove --window "$wid" $((cx + 450)) $((cy - 236)) click 1    # the music switch
sleep 0.5
xdotool mousemove --window "$wid" $((cx - 100)) $((cy - 150)) mousedown 1 # a scribble over the title
for step in 1 2 3 4 5; do xdotool mousemove --window "$wid" $((cx - 100 + 30 * step)) $((cy - 150 + 12 * step)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
kill -TERM "$pid"
wait "$pid"
INNER
chmod +x "$dir/session.sh"

# A player with progress: the recording must start from it.
mkdir -p "$dir/data"
printf 'set consent 1\nset mascara1 1\n' | "$tinsel" play - --data-dir "$dir/data" --content "$content" >/dev/null ||
  { echo "cannot store the earlier progress"; exit 1; }
if ! timeout 90 xvfb-run -a -s "-screen 0 1600x900x24" "$dir/session.sh" "$tinsel" "$content" "$dir/rec.play" "$dir/data"; then
  echo "the recorded session failed"; exit 1
fi
[ -s "$dir/rec.play" ] || { echo "nothing was recorded"; exit 1; }
grep -q '^pointer down' "$dir/rec.play" || { echo "the recording has no presses:"; cat "$dir/rec.play"; exit 1; }
grep -q '^set consent 1$' "$dir/rec.play" || { echo "the recording does not start from the stored progress"; exit 1; }
grep '^#| ' "$dir/rec.play" | sed 's/^#| //' > "$dir/window.txt"
[ -s "$dir/window.txt" ] || { echo "the recording has no end state"; exit 1; }

{ cat "$dir/rec.play"
  echo "expect scene == 1"
  echo "expect setting consent == 1"
  echo "dump $dir/replay.txt"; } > "$dir/replay.play"
if ! "$tinsel" play "$dir/replay.play" --fresh --content "$content"; then
  echo "the replay failed"; cat "$dir/rec.play"; exit 1
fi
if ! diff "$dir/window.txt" "$dir/replay.txt"; then
  echo "the replay reached another state than the window"; exit 1
fi
echo "replayed $(grep -c '^pointer' "$dir/rec.play") pointer events to the same state"
