#!/usr/bin/env python3
"""Writes a service log of about SIZE bytes (default 24 MB) to PATH, the same every run:
timestamps, levels, components, messages of varied length, now and then a stack
trace, a long JSON line or a line in another script (UTF-8).
    make-log.py PATH [SIZE]
"""
import random
import sys

path = sys.argv[1]
size = int(sys.argv[2]) if len(sys.argv) > 2 else 24_000_000
rng = random.Random(17)

levels = ["INFO"] * 12 + ["DEBUG"] * 6 + ["WARN"] * 2 + ["ERROR"]
components = ["http.server", "db.pool", "auth", "scheduler", "cache", "mailer", "storage.s3",
              "worker[3]", "worker[7]", "api.v2.orders", "api.v2.users", "metrics"]
words = ("request completed user session token expired retry connection pool timeout order "
         "payment invoice queue job started finished failed cache miss hit evicted upstream "
         "latency bytes written read index rebuilt shard replica lag checkpoint flushed").split()
foreign = ["Zahlung für Bestellung übernommen", "commande réglée à l'échéance",
           "заказ оплачен клиентом", "注文の支払いが完了しました", "订单已付款", "주문 결제 완료",
           "pedido pagado — reintento nº 3", "ödeme alındı ✓"]


def message():
    kind = rng.random()
    if kind < 0.04:
        return "payload " + "{" + ", ".join(
            f'"{rng.choice(words)}_{i}": "{rng.choice(words)}-{rng.randrange(10**6)}"'
            for i in range(rng.randrange(20, 90))) + "}"
    if kind < 0.10:
        return rng.choice(foreign) + f" (id {rng.randrange(10**8)})"
    n = rng.randrange(3, 26)
    text = " ".join(rng.choice(words) for _ in range(n))
    return f"{text} id={rng.randrange(10**9):09d} ms={rng.randrange(5000)}"


written = 0
second = 1_700_000_000
with open(path, "w", encoding="utf-8", newline="\n") as out:
    while written < size:
        second += rng.randrange(0, 2)
        hh, mm, ss = (second // 3600) % 24, (second // 60) % 60, second % 60
        line = (f"2026-12-13T{hh:02d}:{mm:02d}:{ss:02d}.{rng.randrange(1000):03d}Z "
                f"{rng.choice(levels):<5} [{rng.choice(components)}] {message()}\n")
        if line[24:29] == "ERROR" and rng.random() < 0.5:
            line += "".join(f"    at com.example.{rng.choice(words)}.{rng.choice(words).title()}"
                            f"(Source.java:{rng.randrange(2000)})\n" for _ in range(rng.randrange(3, 15)))
        out.write(line)
        written += len(line.encode("utf-8"))
