# Following the links of a hypertext with the user's clicks. A release of
# the left button on linked text follows its link: "!jump second" names
# the action "jump" with the link "second", raised as OnAction on the
# nearest object upwards that has that handler (the application); a link
# with a target raises OnHyperLink on the target object found upwards by
# its name ("panel"), with the link.
start_player page_links.yobj
shown "Links"
# Where the links show: each link's underline is a row of link_color
# across its text (here x 10 to 50 at least), its glyphs stand above it.
points=""
for y in $(seq 0 120); do for x in 10 20 30 40 50; do points="$points $x $y"; done; done
for _ in $(seq 100); do
  # shellcheck disable=SC2086
  lines=$(probe window "Links" $points 2>/dev/null | tail -n +2 |
          awk '{ red = ($1 > 150 && $2 < 80 && $3 < 80); y = int((NR - 1) / 5); all[y] += red }
               END { for (y = 0; y <= 120; y++) if (all[y] == 5) print y }')
  [ "$(echo "$lines" | grep -c .)" -ge 2 ] && break
  sleep 0.1
done
# One underline row (or two adjacent ones) per link.
underlines=$(echo "$lines" | awk 'NF { if (n && $1 == last + 1) { last = $1; next } if (n) print last; n++; last = $1 } END { if (n) print last }')
[ "$(echo "$underlines" | grep -c .)" -eq 2 ] || fail "expected the underlines of two links in link_color, found rows: $lines"
first=$(echo "$underlines" | sed -n 1p)
last=$(echo "$underlines" | sed -n 2p)
input click "Links" 30 $((first - 6))
for _ in $(seq 100); do grep -q '^action' "$out/links.txt" 2>/dev/null && break; sleep 0.1; done
input click "Links" 30 $((last - 6))
finish 0
expect_written "$out/links.txt" "action jump link second"
expect_written "$out/links.txt" "hyperlink chapter2.yht on panel"
