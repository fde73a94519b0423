// An assembly line, the textual form of assembly.xml: a feeder puts NP parts
// on a belt that holds two, at least 1 time unit apart; two stations take
// parts off the belt and need 2 to 3 time units for each. Once every part is
// assembled the line starts the next batch. The progress measure counts the
// parts fed and assembled in the batch, so that a sweep-line exploration can
// forget the states of a batch's earlier stages; starting a new batch goes
// back in progress.
//
// Properties that hold:
//   A[] done <= fed && fed - done <= 4
//   E<> done == NP
//   A[] not deadlock

const int NP = 4;

int[0,NP] fed;
int[0,NP] done;
int[0,2] belt;

process Feeder() {
    clock f;
    state feeding;
    init feeding;
    trans
        feeding -> feeding { guard f >= 1 && fed < NP && belt < 2; assign fed++, belt++, f = 0; },
        feeding -> feeding { guard done == NP; assign fed = 0, done = 0, f = 0; };
}

process Station() {
    clock s;
    state free, busy { s <= 3 };
    init free;
    trans
        free -> busy { guard belt > 0; assign belt--, s = 0; },
        busy -> free { guard s >= 2; assign done++; };
}

S1 = Station();
S2 = Station();

system Feeder, S1, S2;

progress { fed + done; }
