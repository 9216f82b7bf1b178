"""Findings of one check run: each names the file, the key and what is wrong."""
from dataclasses import dataclass

ERROR = "error"
WARNING = "warning"


@dataclass(frozen=True)
class Finding:
    severity: str
    file: str
    key: str
    message: str

    def __str__(self):
        where = f"{self.key}: " if self.key else ""
        return f"{self.file}: {self.severity}: {where}{self.message}"


class Report:
    def __init__(self):
        self.findings = []

    def for_file(self, file):
        return FileReport(self, file)

    def count(self, severity):
        return sum(1 for f in self.findings if f.severity == severity)


class FileReport:
    """Adds findings for one file."""

    def __init__(self, report, file):
        self.report = report
        self.file = file

    def error(self, key, message):
        self.report.findings.append(Finding(ERROR, self.file, key, message))

    def warning(self, key, message):
        self.report.findings.append(Finding(WARNING, self.file, key, message))
