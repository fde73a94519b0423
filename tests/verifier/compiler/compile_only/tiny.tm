// One process that counts its rounds on a channel, compiled for the
// compile-only dump.
const int limit = 3;
int[0,limit] rounds;
chan tick;

process Counter() {
    clock x;
    state waiting { x <= 2 }, done;
    init waiting;
    trans
        waiting -> waiting { guard x >= 1 && rounds < limit; sync tick!; assign rounds++, x = 0; },
        waiting -> done { guard rounds == limit; };
}

process Listener() {
    state idle;
    init idle;
    trans
        idle -> idle { sync tick?; };
}

system Counter, Listener;
