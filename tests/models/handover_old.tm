// A message handover in the old syntax, the textual form of
// handover_old.xml: a sender fills a one-place buffer at its own pace, between
// TMIN and TMAX time units after its last handover, and hands the message over
// at once on ready; the receiver empties the buffer within 1 to 2 time units.
//
// Properties that hold:
//   A[] (R.got imply buf == 1)
//   A[] (S.sent imply buf == 1)
//   E<> R.got
//   A[] not deadlock

const TMIN 1;
const TMAX 4;

int[0,1] buf;
chan ready;

process Sender(int[0,1] b; const lo, hi) {
    clock c;
    state idle {c <= hi}, sent;
    commit sent;
    init idle;
    trans
        idle -> sent { guard c >= lo, b == 0; assign b := 1, c := 0; },
        sent -> idle { sync ready!; };
}

process Receiver(int[0,1] b) {
    clock d;
    state wait, got {d <= 2};
    init wait;
    trans
        wait -> got { sync ready?; assign d := 0; },
        got -> wait { guard d >= 1, b == 1; assign b := 0; };
}

S := Sender(buf, TMIN, TMAX);
R := Receiver(buf);

system S, R;
