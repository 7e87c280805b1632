"""File helpers shared by the picture tools: outputs appear whole or not at all."""
import os
import tempfile

# The mode open() gives a new file under this process's umask (read once: os.umask can only be read by
# setting it, which is not safe once worker threads run).
_UMASK = os.umask(0)
os.umask(_UMASK)
NEW_FILE_MODE = 0o666 & ~_UMASK


def temp_path_beside(path):
    """A fresh temporary file name in the folder of path, so that a rename onto path is atomic."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", suffix=".tmp", dir=folder)
    # mkstemp makes the file private (0600) and the rename keeps that mode: give it the mode an ordinary
    # new file gets, so an installed copy can be read by whoever plays it.
    os.fchmod(fd, NEW_FILE_MODE)
    os.close(fd)
    return temp



def write_atomic(path, data):
    """Writes bytes or text to path through a temporary file and a rename."""
    temp = temp_path_beside(path)
    try:
        with open(temp, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)
        os.replace(temp, path)
    except BaseException:
        if os.path.exists(temp):
            os.remove(temp)
        raise
