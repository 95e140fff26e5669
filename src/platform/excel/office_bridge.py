# The go-between of the program and the LibreOffice it keeps running for
# its prints (office_instance.cpp): starts the office headless in a profile
# of its own, accepting on a pipe of its own, connects to it through the
# suite's Python binding (python3-uno) and converts one workbook after
# another as the program asks, one JSON object a line each way.
#
#   python3 office_bridge.py OFFICE PROFILE_URL PIPE TEMP FOLDER
#
# Asked:  {"command": "convert", "id": N, "workbook": PATH, "pdf": PATH}
# Told:   {"event": "ready"}                    the office accepts conversions
#         {"event": "done", "id": N}            the PDF is written
#         {"event": "failed", "id": N, "message": M}   this workbook failed
#         {"event": "lost", "id": N, "message": M}     the office is gone
#                                               (no id: before it accepted)
#         {"event": "unavailable", "reason": R} no binding, no office kept
#
# The office ends with this bridge: when the program closes the bridge's
# input (at its end, or killed), on SIGTERM or SIGHUP, or when the office is
# lost. It is asked to terminate, and killed with its process group when it
# does not within seconds; FOLDER, which holds its profile, goes with it.
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time


def tell(**message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def end_office(office, desktop, folder):
    if office.poll() is None and desktop is not None:
        # A hung office never answers: the request runs beside the wait.
        threading.Thread(target=lambda: _terminate(desktop), daemon=True).start()
        try:
            office.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
    if office.poll() is None:
        try:
            os.killpg(office.pid, signal.SIGKILL)
        except OSError:
            pass
        office.wait()
    shutil.rmtree(folder, ignore_errors=True)


def _terminate(desktop):
    try:
        desktop.terminate()
    except Exception:
        pass


def main():
    office_program, profile_url, pipe, temp, folder = sys.argv[1:6]
    os.makedirs(temp, exist_ok=True)
    # The office starts while the binding loads.
    office = subprocess.Popen(
        [office_program, "-env:UserInstallation=" + profile_url, "--headless", "--invisible", "--nologo",
         "--norestore", "--nodefault", "--nolockcheck",
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=dict(os.environ, TMPDIR=temp), start_new_session=True)
    desktop = None

    def stop(signum, frame):
        raise SystemExit(0)

    def alive():
        try:
            desktop.getFrames()
            return office.poll() is None
        except Exception:
            return False

    def properties(**values):
        result = []
        for name, value in values.items():
            item = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
            item.Name = name
            item.Value = value
            result.append(item)
        return tuple(result)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)
    try:
        try:
            import uno
            from com.sun.star.connection import NoConnectException
        except ImportError as error:
            tell(event="unavailable", reason="python3-uno: %s" % error)
            return 3
        parent = os.getppid()
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if office.poll() is not None:
                    tell(event="lost", message="the office ended with %s before it accepted" % office.returncode)
                    return 4
                if os.getppid() != parent:
                    return 0  # the program is gone
                time.sleep(0.05)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        tell(event="ready")

        for line in iter(sys.stdin.buffer.readline, b""):
            request = json.loads(line.decode("utf-8"))
            if request.get("command") != "convert":
                continue
            number = request["id"]
            document = None
            try:
                # As the suite's own --convert-to loads and stores.
                document = desktop.loadComponentFromURL(
                    uno.systemPathToFileUrl(request["workbook"]), "_blank", 0,
                    properties(Referer="private:OpenEvent", ReadOnly=True, OpenNewView=True, Hidden=True,
                               Silent=True))
                if document is None:
                    tell(event="failed", id=number, message="the workbook could not be opened")
                    continue
                document.storeToURL(uno.systemPathToFileUrl(request["pdf"]),
                                    properties(Overwrite=True, FilterName="calc_pdf_Export"))
                tell(event="done", id=number)
            except Exception as error:
                message = "%s: %s" % (type(error).__name__, getattr(error, "Message", "") or error)
                if not alive():
                    tell(event="lost", id=number, message=message)
                    return 4
                tell(event="failed", id=number, message=message)
            finally:
                if document is not None:
                    try:
                        document.close(True)
                    except Exception:
                        pass
        return 0
    except (BrokenPipeError, KeyboardInterrupt):
        return 0
    finally:
        end_office(office, desktop, folder)


if __name__ == "__main__":
    try:
        code = main()
    except SystemExit:
        code = 0
    sys.stdout.flush()
    # The suite's binding may keep threads of its own: they do not hold the end.
    os._exit(code or 0)
