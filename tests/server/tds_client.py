"""A TDS client for the endpoint's tests, on Debian's pytds (run it with /usr/bin/python3).

    tds_client.py PORT USER DATABASE batch SQL         each result set: header, rows (TSV)
    tds_client.py PORT USER DATABASE types SQL         the first row as python-type<TAB>value lines
    tds_client.py PORT USER DATABASE proc NAME JSON    callproc with named parameters; a value
                                                       {"out": "int"|"str"} is an output parameter,
                                                       (a JSON list passes them by position)
                                                       whose value is printed (name<TAB>value)
    tds_client.py PORT USER DATABASE clients N SQL     N clients at once, each running SQL; prints
                                                       each client's rows (TSV), clients in order
    tds_client.py PORT USER DATABASE sessions SQL1 SQL2 SQL3
                                                       client A runs SQL1, client B runs SQL2, A
                                                       disconnects, B runs SQL3 (errors printed)

The password is read from VELQUIST_SERVE_PASSWORD. Values print as the velquist command prints
them: NULL, numbers without trailing zeros, datetimes as YYYY-MM-DD HH:MM:SS. A failure prints
"ERROR <number>: <message>" and exits 3.
"""
import datetime
import decimal
import json
import os
import sys
import threading
import time

import pytds


def text(v):
    if v is None:
        return "NULL"
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, decimal.Decimal):
        s = format(v.normalize(), "f")
        return s
    if isinstance(v, float):
        return str(int(v)) if v.is_integer() else repr(v)
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d %H:%M:%S")
    return str(v)


def connect(port, user, database):
    return pytds.connect(server="127.0.0.1", port=int(port), user=user,
                         password=os.environ["VELQUIST_SERVE_PASSWORD"], database=database,
                         autocommit=True, login_timeout=10, timeout=60)


def results(cur, sql):
    cur.execute(sql)
    out = []
    while True:
        if cur.description:
            lines = ["\t".join(d[0] for d in cur.description)]
            for row in cur.fetchall():
                lines.append("\t".join(text(v) for v in row))
            out.append("\n".join(lines) + "\n")
        if not cur.nextset():
            break
    return "\n".join(out)


def main():
    port, user, database, mode = sys.argv[1:5]
    args = sys.argv[5:]
    try:
        if mode == "batch":
            with connect(port, user, database) as conn, conn.cursor() as cur:
                sys.stdout.write(results(cur, args[0]))
        elif mode == "types":
            with connect(port, user, database) as conn, conn.cursor() as cur:
                cur.execute(args[0])
                row = cur.fetchone()
                for d, v in zip(cur.description, row):
                    print(f"{d[0]}\t{type(v).__name__}\t{text(v)}")
        elif mode == "proc":
            def param(value):
                if isinstance(value, dict):
                    kind = {"int": int, "str": str}[value["out"]]
                    return pytds.output(param_type=kind, value=value.get("value"))
                return value
            given = json.loads(args[1])
            # An object passes the parameters by name, a list by position.
            if isinstance(given, dict):
                params = {name: param(value) for name, value in given.items()}
                items = list(params.items())
            else:
                params = [param(value) for value in given]
                items = [(f"#{i + 1}", value) for i, value in enumerate(params)]
            with connect(port, user, database) as conn, conn.cursor() as cur:
                out = cur.callproc(args[0], params)
                # Output values come back at their parameter's position.
                for i, (name, value) in enumerate(items):
                    if isinstance(value, pytds.output):
                        print(f"{name}\t{text(out[i])}")
        elif mode == "clients":
            n, sql = int(args[0]), args[1]
            outputs = [None] * n
            start = threading.Barrier(n)

            def client(i):
                try:
                    with connect(port, user, database) as conn, conn.cursor() as cur:
                        start.wait()
                        outputs[i] = results(cur, sql)
                except Exception as e:  # reported per client
                    outputs[i] = f"ERROR {e}\n"
            threads = [threading.Thread(target=client, args=(i,)) for i in range(n)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            for i, o in enumerate(outputs):
                sys.stdout.write(f"== client {i}\n{o}")
        elif mode == "sessions":
            a = connect(port, user, database)
            b = connect(port, user, database)
            for conn, sql in ((a, args[0]), (b, args[1])):
                with conn.cursor() as cur:
                    sys.stdout.write(results(cur, sql))
            a.close()
            # The server learns of A's leaving a moment later: ask until the answer changes.
            for _ in range(50):
                with b.cursor() as cur:
                    try:
                        last = results(cur, args[2])
                    except pytds.Error as e:
                        last = f"ERROR {getattr(e, 'number', '')}: {e}\n"
                        break
                time.sleep(0.1)
            sys.stdout.write(last)
            b.close()
        else:
            raise SystemExit("unknown mode " + mode)
    except pytds.Error as e:
        print(f"ERROR {getattr(e, 'number', '')}: {e}")
        sys.exit(3)


main()
