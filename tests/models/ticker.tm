// A ticker, the textual form of ticker.xml: it counts modulo 4, ticking
// between 1 and 4 time units after the last tick, but never at exactly 2:
// two edges enable it before and after 2, so that only their enabling zones
// together cover the location.
//
// Properties that hold:
//   A[] not deadlock
//   E<> n == 3
//   A[] Ticker.x <= 4
// and one that does not: E<> Ticker.x > 4.

int[0,3] n;

process Ticker() {
    clock x;
    state run { x <= 4 };
    init run;
    trans
        run -> run { guard x >= 1 && x < 2; assign x = 0, n = (n + 1) % 4; },
        run -> run { guard x > 2; assign x = 0, n = (n + 1) % 4; };
}

system Ticker;
