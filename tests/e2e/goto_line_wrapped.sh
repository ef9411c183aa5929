# With word wrap on, Go to line counts the file's lines: 40 lands on the file's line 40
# although lines before it wrap. Checked by a marker typed there and saved.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

long='sphere { <0, 1, 0>, 1 texture { pigment { color rgb <1, 0.5, 0.25> } finish { phong 0.9 } } }'
: >wrapped.zrv
: >expected.zrv
for ((i = 1; i <= 70; ++i)); do
  line="// line $i"
  ((i % 7 == 0)) && line="$line $long"
  printf '%s\r\n' "$line" >>wrapped.zrv
  ((i == 40)) && line="@@$line"
  printf '%s\r\n' "$line" >>expected.zrv
done

start_program wrapped.zrv
wait_main_window "wrapped.zrv — ZRVEdit"
menu o w
keys F4
box=$(wait_window "Go to Line Number") || exit 1
focus "$box"
keys ctrl+a
type_text 40
keys Return
wait_window_gone "Go to Line Number"
focus "$WIN"
type_text @@
save
wait_file wrapped.zrv expected.zrv "Go to line 40 with word wrap on did not land on the file's line 40"
keys alt+F4
wait_exit
((EXIT_STATUS == 0)) || fail "zrvedit ended with status $EXIT_STATUS"
log "pass"
