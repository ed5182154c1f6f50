#!/usr/bin/env python3
"""Many quiet connections to a club server, beside a wrk run (bench/club_load_rows.sh).

  slow_clients.py idle    --port P --count N [--setup-seconds S] [--lifetime S]
  slow_clients.py trickle --port P --count N [--line-seconds 4.5] [--lifetime S]

idle: each connection sends one complete GET /news (keep-alive), reads the
answer and then sends nothing more. A connection that sent nothing at all
would fall under the server's deadline for a request head; one that was
answered is idle under its keep-alive limit instead. Idle connections are not
opened again when the server closes them: "open" is what the server kept.

trickle: each connection sends a request head one header line every
LINE-SECONDS and never ends it; when the server closes it, it connects again.
"closed" counts the closings by the server.

Prints "ready ..." once every connection has been tried (idle: answered,
failed or closed) or after SETUP-SECONDS, "stats ..." on SIGUSR1, and
"final ..." on SIGTERM or after LIFETIME seconds, when it ends by itself.
Standard library only; needs a file limit above COUNT (the caller raises it).
"""
import argparse
import asyncio
import random
import signal
import sys
import time

HOST = "127.0.0.1"
CONNECT_TIMEOUT = 10.0
# Opening thousands at once overflows the server's accept queue: the lost
# SYNs come back a second or more later and the setup drags.
CONNECTS_AT_ONCE = 200


class Counts:
    def __init__(self):
        self.open = 0        # connected now, not yet closed by the server
        self.answered = 0    # idle: connections whose one answer arrived
        self.failed = 0      # connects refused or timed out
        self.closed = 0      # closings by the server (EOF or reset)
        self.tried = 0       # idle: connections that have answered, failed or closed
        self.connected = 0   # connects that succeeded, reconnects included
        self.started = time.monotonic()

    def line(self, word):
        return (f"{word} open={self.open} answered={self.answered} failed={self.failed} "
                f"closed={self.closed} connected={self.connected} "
                f"seconds={time.monotonic() - self.started:.1f}")


async def connect(port, counts, gate):
    async with gate:
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection(HOST, port), CONNECT_TIMEOUT)
        except (OSError, asyncio.TimeoutError):
            counts.failed += 1
            return None
    counts.open += 1
    counts.connected += 1
    return reader, writer


async def until_closed(reader):
    """Reads (and drops) whatever comes until the server closes the connection."""
    try:
        while await reader.read(65536):
            pass
    except OSError:
        pass


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    await reader.readexactly(length)


async def idle_one(port, counts, gate, done):
    conn = await connect(port, counts, gate)
    if conn is None:
        done()
        return
    reader, writer = conn
    answered = False
    try:
        writer.write(f"GET /news HTTP/1.1\r\nHost: {HOST}:{port}\r\n\r\n".encode())
        await writer.drain()
        await read_answer(reader)
        counts.answered += 1
        answered = True
        done()
    except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError, ValueError):
        pass
    await until_closed(reader)
    counts.open -= 1
    counts.closed += 1
    if not answered:
        done()
    writer.close()


async def trickle_one(port, counts, gate, line_seconds, first_connect):
    # Spread over one line interval, so the lines do not all arrive at once.
    await asyncio.sleep(random.uniform(0, line_seconds))
    first = True
    while True:
        conn = await connect(port, counts, gate)
        if first:
            first_connect()
            first = False
        if conn is None:
            await asyncio.sleep(1)
            continue
        reader, writer = conn

        async def feed():
            try:
                writer.write(f"GET /news HTTP/1.1\r\nHost: {HOST}:{port}\r\n".encode())
                await writer.drain()
                for n in range(1, 1 << 30):
                    await asyncio.sleep(line_seconds)
                    writer.write(f"X-Trickle-{n}: {n}\r\n".encode())
                    await writer.drain()
            except OSError:
                pass

        feeder = asyncio.create_task(feed())
        await until_closed(reader)
        feeder.cancel()
        counts.open -= 1
        counts.closed += 1
        writer.close()


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["idle", "trickle"])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--setup-seconds", type=float, default=15.0)
    parser.add_argument("--line-seconds", type=float, default=4.5)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()

    counts = Counts()
    gate = asyncio.Semaphore(CONNECTS_AT_ONCE)
    ready = asyncio.Event()
    stop = asyncio.Event()

    def one_tried():
        counts.tried += 1
        if counts.tried >= args.count:
            ready.set()

    if args.mode == "idle":
        tasks = [asyncio.create_task(idle_one(args.port, counts, gate, one_tried)) for _ in range(args.count)]
    else:
        tasks = [asyncio.create_task(trickle_one(args.port, counts, gate, args.line_seconds, one_tried))
                 for _ in range(args.count)]

    def say(word):
        print(counts.line(word), flush=True)

    loop = asyncio.get_running_loop()
    loop.add_signal_handler(signal.SIGUSR1, say, "stats")
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_signal_handler(signal.SIGINT, stop.set)

    async def lifetime():
        try:
            await asyncio.wait_for(stop.wait(), args.lifetime)
        except asyncio.TimeoutError:
            pass

    end = asyncio.create_task(lifetime())
    try:
        await asyncio.wait_for(ready.wait(), args.setup_seconds)
    except asyncio.TimeoutError:
        pass
    if not end.done():
        say("ready")
        await end
    say("final")
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)


if __name__ == "__main__":
    asyncio.run(main())
    sys.exit(0)
