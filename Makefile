# Ambrix: the two commands of the README.
#   make run    installs what is missing, builds the program and its database tool (not the
#               tests), prepares $(AMBRIX_HOME) and starts the program
#   make test   installs what is missing, builds everything and runs every test through ctest

BUILD       ?= build
AMBRIX_HOME ?= $(HOME)/Ambrix
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)

# No "Entering/Leaving directory" lines, from this make nor from the build's own makefiles
# (they inherit the flag).
MAKEFLAGS += --no-print-directory

PACKAGES = make cmake g++ pkg-config qt6-base-dev qt6-tools-dev libqt6opengl6-dev libsqlcipher-dev libssl-dev libgtest-dev \
           fonts-liberation fonts-dejavu-core qpdf poppler-utils xvfb xauth xdg-utils

.PHONY: all deps configure build program test run screenshot clean bench bench-deps

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Some packages are missing. Run this once, then try again:"; \
	    echo "  sudo apt-get install --no-install-recommends$$missing"; \
	    exit 1; \
	  fi; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What make run starts: the program and the database tool, without the tests.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target ambrix ambrix-dbbuild

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: program
	$(BUILD)/ambrix-dbbuild --if-changed "$(AMBRIX_HOME)"
	AMBRIX_HOME="$(AMBRIX_HOME)" $(BUILD)/ambrix

screenshot: build
	mkdir -p $(BUILD)/schermate
	cd $(BUILD)/tests && AMBRIX_SCHERMATE="$(abspath $(BUILD))/schermate" QT_QPA_PLATFORM=xcb \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ./tst_schermata

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)

# The speed benchmark: a Release build of its own (-O2), with the peers it is measured
# against; the tests never need them.
BENCH_BUILD    ?= build-bench
BENCH_PACKAGES = libpugixml-dev libhpdf-dev

bench-deps: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

bench: bench-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DAMBRIX_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target ambrix-bench ambrix-bench-archivio \
	  ambrix-banco-risultato
	$(BENCH_BUILD)/bench/ambrix-bench
	$(BENCH_BUILD)/bench/archivio/ambrix-bench-archivio
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/tests/ambrix-banco-risultato
