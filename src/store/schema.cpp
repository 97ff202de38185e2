// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/schema.h"

#include <algorithm>
#include <iterator>

#include "store/pg_connection.h"
#include "store/store_errors.h"

namespace vx {

namespace {

using pg::Sql;

// Each step brings the schema from one version to the next; a step, once
// released, is never changed (databases out there went through it).

// Version 1: the plans, their rows and the record of every event of a row.
const Sql version_1 = R"SQL(
CREATE SCHEMA vx420;
REVOKE ALL ON SCHEMA vx420 FROM PUBLIC;

CREATE TABLE vx420.schema_version (
    version integer NOT NULL,
    changed_at timestamptz NOT NULL DEFAULT now(),
    one_row boolean PRIMARY KEY DEFAULT true CHECK (one_row)
);
INSERT INTO vx420.schema_version (version) VALUES (0);

-- A plan as pushed: never replaced, since its rows went to pagers.
CREATE TABLE vx420.plans (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL UNIQUE CHECK (name <> ''),
    base_table bytea NOT NULL,
    base_sha256 bytea NOT NULL,
    plan_csv bytea NOT NULL,
    plan_sha256 bytea NOT NULL,
    lease_seconds integer NOT NULL DEFAULT 120 CHECK (lease_seconds > 0),
    tries integer NOT NULL DEFAULT 3 CHECK (tries > 0),
    pushed_by text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);

-- Where each row stands. A claim (station, box, token) holds a row while it
-- is taken, written, or read back in doubt; its lease, on this server's
-- clock, says until when. queue_order puts a row given back before the rest
-- (each one given back before those given back earlier).
CREATE TABLE vx420.plan_rows (
    plan_id bigint NOT NULL REFERENCES vx420.plans,
    row_index integer NOT NULL CHECK (row_index >= 0),
    plan_row integer NOT NULL,
    label text NOT NULL DEFAULT '',
    status text NOT NULL DEFAULT 'waiting'
        CHECK (status IN ('waiting', 'taken', 'writing', 'done', 'failed', 'in doubt')),
    station text,
    box text,
    claim_token bigint,
    reading_back boolean NOT NULL DEFAULT false,
    lease_until timestamptz,
    attempts integer NOT NULL DEFAULT 0,
    failures integer NOT NULL DEFAULT 0,
    last_reason text NOT NULL DEFAULT '',
    queue_order bigint NOT NULL,
    PRIMARY KEY (plan_id, row_index),
    UNIQUE (plan_id, plan_row),
    CHECK (status NOT IN ('taken', 'writing') OR (claim_token IS NOT NULL AND lease_until IS NOT NULL))
);
CREATE INDEX plan_rows_queue ON vx420.plan_rows (plan_id, queue_order, row_index) WHERE status = 'waiting';
CREATE INDEX plan_rows_leased ON vx420.plan_rows (plan_id, lease_until) WHERE status IN ('taken', 'writing');
CREATE SEQUENCE vx420.requeue_order;

-- Everything that happened to a row, in order: the record that proves which
-- pager got which capcodes. Rows are only ever added.
CREATE TABLE vx420.events (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    plan_id bigint NOT NULL REFERENCES vx420.plans,
    row_index integer NOT NULL,
    plan_row integer NOT NULL,
    -- The attempt (1, 2, ...) an event belongs to: its writing mark, its end,
    -- its falling in doubt and its settling.
    attempt integer,
    claim_token bigint,
    station text,
    box text,
    what text NOT NULL,
    result text NOT NULL DEFAULT '',
    capcodes text NOT NULL DEFAULT '',
    firmware text NOT NULL DEFAULT '',
    backup_file text NOT NULL DEFAULT '',
    -- Who caused it: the station itself, or a supervisor.
    login text NOT NULL DEFAULT session_user,
    at timestamptz NOT NULL DEFAULT clock_timestamp()
);
CREATE INDEX events_by_attempt ON vx420.events (plan_id, row_index, attempt, id);

CREATE FUNCTION vx420.refuse_change() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = '55000',
        MESSAGE = format('%s keeps every row as written: rows are only ever added', TG_TABLE_NAME);
END $$;
CREATE TRIGGER events_only_added BEFORE UPDATE OR DELETE ON vx420.events
    FOR EACH ROW EXECUTE FUNCTION vx420.refuse_change();
CREATE TRIGGER events_never_emptied BEFORE TRUNCATE ON vx420.events
    FOR EACH STATEMENT EXECUTE FUNCTION vx420.refuse_change();

-- Live views listen on vx420_events: each event is told as it is kept.
CREATE FUNCTION vx420.tell_event() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
BEGIN
    PERFORM pg_notify('vx420_events', json_build_object(
        'event', NEW.id, 'plan', NEW.plan_id, 'row', NEW.row_index, 'what', NEW.what)::text);
    RETURN NULL;
END $$;
CREATE TRIGGER events_told AFTER INSERT ON vx420.events
    FOR EACH ROW EXECUTE FUNCTION vx420.tell_event();
)SQL";

// Version 2: the stations' programming log, with the columns of the log
// each computer keeps.
const Sql version_2 = R"SQL(
CREATE TABLE vx420.log_rows (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    station text NOT NULL,
    received_at timestamptz NOT NULL DEFAULT clock_timestamp(),
    plan_id bigint REFERENCES vx420.plans,
    date_time timestamptz,
    operation text NOT NULL,
    port text NOT NULL DEFAULT '',
    result text NOT NULL DEFAULT '',
    firmware text NOT NULL DEFAULT '',
    type text NOT NULL DEFAULT '',
    capcodes text NOT NULL DEFAULT '',
    frequency text NOT NULL DEFAULT '',
    table_file text NOT NULL DEFAULT '',
    backup_file text NOT NULL DEFAULT '',
    duration_ms bigint NOT NULL DEFAULT 0,
    label text NOT NULL DEFAULT '',
    plan_row integer NOT NULL DEFAULT 0
);
CREATE TRIGGER log_rows_only_added BEFORE UPDATE OR DELETE ON vx420.log_rows
    FOR EACH ROW EXECUTE FUNCTION vx420.refuse_change();
CREATE TRIGGER log_rows_never_emptied BEFORE TRUNCATE ON vx420.log_rows
    FOR EACH STATEMENT EXECUTE FUNCTION vx420.refuse_change();
)SQL";

// Version 3: the rows as they stand tell the one whose pager its box is
// reading back (a row in doubt that may come back to the queue), for the
// other stations' boxes to wait for it; a log row says whether its box was
// simulated (a rehearsal: no pager got its capcodes).
const Sql version_3 = R"SQL(
ALTER TABLE vx420.log_rows ADD COLUMN rehearsal boolean NOT NULL DEFAULT false;
DO $$
BEGIN
    IF to_regprocedure('vx420.plan_rows(bigint)') IS NOT NULL THEN
        DROP FUNCTION vx420.plan_rows(bigint);
    END IF;
    IF to_regprocedure('vx420.log_append(text, timestamptz, text, text, text, text, text, text, text, text, text, '
                       'bigint, text, integer)') IS NOT NULL THEN
        DROP FUNCTION vx420.log_append(text, timestamptz, text, text, text, text, text, text, text, text, text,
                                       bigint, text, integer);
    END IF;
END $$;
)SQL";

// Indexed by the version a database is at: steps[v] takes it from v to v + 1. So steps[0] is
// version_1, and a database at version 2 needs only steps[2]. A new version goes at the end, since
// each earlier index names a step that databases already went through.
const Sql steps[] = {version_1, version_2, version_3};
// Keeps plan_schema_version equal to the number of steps, so init_schema's steps[v] for any v
// below it stays inside the array.
static_assert(std::size(steps) == plan_schema_version);

// The group roles, whatever the version: a login made a member of one is a
// station or a supervisor. Roles belong to the whole server, so another
// database may have made them already.
const Sql roles = R"SQL(
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'vx420_station') THEN
        CREATE ROLE vx420_station NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'vx420_supervisor') THEN
        CREATE ROLE vx420_supervisor NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
REVOKE ALL ON SCHEMA vx420 FROM PUBLIC;
)SQL";

// The functions of this program's version: the only way in. Each runs with
// the rights of the schema's owner (SECURITY DEFINER) on a search path of
// its own, so that nothing a caller puts in its path is called instead.
// A station is its login (session_user), never a parameter. Every change
// to a claimed row names the claim's token and the station, and is refused
// with VX001 unless exactly that row changes.
const Sql functions = R"SQL(
CREATE OR REPLACE FUNCTION vx420.refuse(p_sqlstate text, p_message text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = p_sqlstate, MESSAGE = p_message;
END $$;

-- A claim that holds no row any more: refused, the row named as the plan
-- numbers it.
CREATE OR REPLACE FUNCTION vx420.refuse_claim(p_plan bigint, p_row integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    v_number integer;
BEGIN
    SELECT plan_row INTO v_number FROM plan_rows WHERE plan_id = p_plan AND row_index = p_row;
    IF NOT FOUND THEN
        PERFORM refuse('VX001', format('there is no row %s in plan %s', p_row, p_plan));
    END IF;
    PERFORM refuse('VX001', format('row %s is no longer held by this box', v_number));
END $$;

-- A fresh claim token: 64 bits of a random UUID (the server's strong
-- random source); never 0.
CREATE OR REPLACE FUNCTION vx420.new_token() RETURNS bigint
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT CASE WHEN t = 0 THEN 1 ELSE t END
      FROM (SELECT ('x' || left(replace(gen_random_uuid()::text, '-', ''), 16))::bit(64)::bigint AS t) AS drawn
$$;

CREATE OR REPLACE FUNCTION vx420.lease_end(p_plan bigint) RETURNS timestamptz
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT now() + make_interval(secs => p.lease_seconds) FROM vx420.plans AS p WHERE p.id = p_plan
$$;

-- Leases that ran out: a row taken and not marked is free again, where it
-- stood in the queue (nothing went to a pager); a row marked writing is in
-- doubt (its pager may hold it) and keeps its claim, so that its own box's
-- end, come late, still counts, and only its own box reads it back.
-- Rows another call holds are left for the next look.
CREATE OR REPLACE FUNCTION vx420.lapse_leases(p_plan bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
BEGIN
    FOR r IN SELECT * FROM plan_rows
              WHERE plan_id = p_plan AND status IN ('taken', 'writing') AND lease_until < now()
              ORDER BY row_index
                FOR UPDATE SKIP LOCKED
    LOOP
        IF r.status = 'taken' THEN
            UPDATE plan_rows
               SET status = 'waiting', station = NULL, box = NULL, claim_token = NULL, lease_until = NULL
             WHERE plan_id = p_plan AND row_index = r.row_index;
            INSERT INTO events (plan_id, row_index, plan_row, claim_token, station, box, what)
            VALUES (p_plan, r.row_index, r.plan_row, r.claim_token, r.station, r.box, 'lease ran out');
        ELSE
            UPDATE plan_rows SET status = 'in doubt' WHERE plan_id = p_plan AND row_index = r.row_index;
            INSERT INTO events (plan_id, row_index, plan_row, attempt, claim_token, station, box, what, result)
            VALUES (p_plan, r.row_index, r.plan_row, r.attempts, r.claim_token, r.station, r.box, 'in doubt',
                    'its lease ran out after the writing mark, its end unrecorded');
        END IF;
    END LOOP;
END $$;

CREATE OR REPLACE FUNCTION vx420.schema_version() RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT version FROM vx420.schema_version
$$;

CREATE OR REPLACE FUNCTION vx420.plan_list()
RETURNS TABLE (o_name text, o_rows integer, o_done integer, o_failed integer, o_in_doubt integer,
               o_created_at timestamptz)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT p.name, count(r.row_index)::integer,
           (count(*) FILTER (WHERE r.status = 'done'))::integer,
           (count(*) FILTER (WHERE r.status = 'failed'))::integer,
           (count(*) FILTER (WHERE r.status = 'in doubt' OR (r.status = 'writing' AND r.lease_until < now())))::integer,
           p.created_at
      FROM vx420.plans AS p LEFT JOIN vx420.plan_rows AS r ON r.plan_id = p.id
     GROUP BY p.id ORDER BY p.created_at, p.id
$$;

-- A plan as pushed: its base table and plan file, byte for byte, for the
-- station to read with the same code as a plan on its own disk.
CREATE OR REPLACE FUNCTION vx420.plan_open(p_name text)
RETURNS TABLE (o_plan bigint, o_base_table bytea, o_base_sha256 bytea, o_plan_csv bytea, o_plan_sha256 bytea,
               o_lease_seconds integer, o_tries integer, o_rows integer)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT p.id, p.base_table, p.base_sha256, p.plan_csv, p.plan_sha256, p.lease_seconds, p.tries,
           (SELECT count(*)::integer FROM vx420.plan_rows AS r WHERE r.plan_id = p.id)
      FROM vx420.plans AS p WHERE p.name = p_name
$$;

-- The rows as they stand, a lease that ran out counted as run out.
CREATE OR REPLACE FUNCTION vx420.plan_rows(p_plan bigint)
RETURNS TABLE (o_row integer, o_plan_row integer, o_label text, o_status text, o_station text, o_box text,
               o_failures integer, o_reason text, o_reading_back boolean)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT r.row_index, r.plan_row, r.label,
           CASE WHEN r.status = 'taken' AND r.lease_until < now() THEN 'waiting'
                WHEN r.status = 'writing' AND r.lease_until < now() THEN 'in doubt'
                ELSE r.status END,
           CASE WHEN r.status = 'taken' AND r.lease_until < now() THEN NULL ELSE r.station END,
           CASE WHEN r.status = 'taken' AND r.lease_until < now() THEN NULL ELSE r.box END,
           r.failures, r.last_reason,
           r.status = 'in doubt' AND r.reading_back AND r.lease_until >= now()
      FROM vx420.plan_rows AS r WHERE r.plan_id = p_plan ORDER BY r.row_index
$$;

-- Each attempt at each row: where it was written, and its last word (an
-- attempt still marked writing whose lease ran out is in doubt).
CREATE OR REPLACE FUNCTION vx420.plan_attempts(p_plan bigint)
RETURNS TABLE (o_row integer, o_attempt integer, o_station text, o_box text, o_what text, o_result text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT DISTINCT ON (e.row_index, e.attempt) e.row_index, e.attempt, first.station, first.box,
           CASE WHEN r.status = 'writing' AND r.lease_until < now() AND r.attempts = e.attempt THEN 'in doubt'
                ELSE e.what END,
           e.result
      FROM vx420.events AS e
      JOIN vx420.plan_rows AS r ON r.plan_id = e.plan_id AND r.row_index = e.row_index
     CROSS JOIN LATERAL (SELECT f.station, f.box FROM vx420.events AS f
                          WHERE f.plan_id = e.plan_id AND f.row_index = e.row_index AND f.attempt = e.attempt
                          ORDER BY f.id LIMIT 1) AS first
     WHERE e.plan_id = p_plan AND e.attempt IS NOT NULL
     ORDER BY e.row_index, e.attempt, e.id DESC
$$;

-- The next row for the caller's box: first a row in doubt that was on this
-- very box of this station (to be read back), then the front of the queue.
-- Rows another call holds are passed over, never waited for. No row: none
-- can go to this box now.
CREATE OR REPLACE FUNCTION vx420.row_take(p_plan bigint, p_box text)
RETURNS TABLE (o_row integer, o_token bigint, o_in_doubt boolean)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_token bigint := new_token();
BEGIN
    -- The plan's existence only: its base and plan file stay unread.
    PERFORM 1 FROM plans WHERE id = p_plan;
    IF NOT FOUND THEN
        PERFORM refuse('VX003', format('there is no plan %s on the server', p_plan));
    END IF;
    IF coalesce(p_box, '') = '' THEN
        PERFORM refuse('22023', 'a row is taken for a box, and the box has no name');
    END IF;
    PERFORM lapse_leases(p_plan);

    SELECT * INTO r FROM plan_rows
     WHERE plan_id = p_plan AND status = 'in doubt' AND station = session_user AND box = p_box
       AND (NOT reading_back OR lease_until < now())
     ORDER BY row_index LIMIT 1
       FOR UPDATE SKIP LOCKED;
    IF FOUND THEN
        UPDATE plan_rows SET claim_token = v_token, reading_back = true, lease_until = lease_end(p_plan)
         WHERE plan_id = p_plan AND row_index = r.row_index;
        INSERT INTO events (plan_id, row_index, plan_row, claim_token, station, box, what)
        VALUES (p_plan, r.row_index, r.plan_row, v_token, session_user, p_box, 'reading back');
        RETURN QUERY SELECT r.row_index, v_token, true;
        RETURN;
    END IF;

    SELECT * INTO r FROM plan_rows
     WHERE plan_id = p_plan AND status = 'waiting'
     ORDER BY queue_order, row_index LIMIT 1
       FOR UPDATE SKIP LOCKED;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    UPDATE plan_rows
       SET status = 'taken', station = session_user, box = p_box, claim_token = v_token, reading_back = false,
           lease_until = lease_end(p_plan)
     WHERE plan_id = p_plan AND row_index = r.row_index;
    INSERT INTO events (plan_id, row_index, plan_row, claim_token, station, box, what)
    VALUES (p_plan, r.row_index, r.plan_row, v_token, session_user, p_box, 'taken');
    RETURN QUERY SELECT r.row_index, v_token, false;
END $$;

-- The claim's pager is about to be written. Committed before the first
-- byte goes out: no mark, no write. A claim whose lease ran out first holds
-- nothing any more.
CREATE OR REPLACE FUNCTION vx420.row_mark_writing(p_plan bigint, p_row integer, p_token bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_changed integer;
BEGIN
    UPDATE plan_rows SET status = 'writing', attempts = attempts + 1, lease_until = lease_end(p_plan)
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token AND station = session_user
       AND status = 'taken' AND lease_until >= now()
    RETURNING * INTO r;
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, attempt, claim_token, station, box, what)
    VALUES (p_plan, p_row, r.plan_row, r.attempts, p_token, r.station, r.box, 'writing');
END $$;

-- The box still works on its claim: a lease not yet run out is extended.
CREATE OR REPLACE FUNCTION vx420.row_renew(p_plan bigint, p_row integer, p_token bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    v_changed integer;
BEGIN
    UPDATE plan_rows SET lease_until = lease_end(p_plan)
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token AND station = session_user
       AND lease_until >= now() AND (status IN ('taken', 'writing') OR (status = 'in doubt' AND reading_back));
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
END $$;

-- The end of an attempt marked writing: done; failed (the row goes to the
-- front for the next pager, or is left failed after the plan's tries); cut
-- off or no answer (to the front, counted against no pager). An attempt
-- whose lease ran out meanwhile is in doubt; while nobody has taken it to
-- read it back, its claim still holds, and its end is recorded as any.
CREATE OR REPLACE FUNCTION vx420.row_end(p_plan bigint, p_row integer, p_token bigint, p_end text, p_result text,
                                         p_capcodes text, p_firmware text, p_backup_file text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_tries integer;
    v_status text;
    v_changed integer;
BEGIN
    IF p_end IS NULL OR p_end NOT IN ('done', 'failed', 'cut off', 'no answer') THEN
        PERFORM refuse('22023', format('an attempt ends done, failed, cut off or no answer, not %s',
                                       coalesce(p_end, 'without a word')));
    END IF;
    SELECT * INTO r FROM plan_rows
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token AND station = session_user
       AND (status = 'writing' OR (status = 'in doubt' AND NOT reading_back))
       FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    SELECT tries INTO v_tries FROM plans WHERE id = p_plan;
    v_status := CASE WHEN p_end = 'done' THEN 'done'
                     WHEN p_end = 'failed' AND r.failures + 1 >= v_tries THEN 'failed'
                     ELSE 'waiting' END;
    UPDATE plan_rows
       SET status = v_status,
           failures = failures + CASE WHEN p_end = 'failed' THEN 1 ELSE 0 END,
           last_reason = CASE WHEN p_end = 'done' THEN last_reason ELSE coalesce(p_result, '') END,
           claim_token = NULL, lease_until = NULL, reading_back = false,
           station = CASE WHEN v_status = 'waiting' THEN NULL ELSE station END,
           box = CASE WHEN v_status = 'waiting' THEN NULL ELSE box END,
           queue_order = CASE WHEN v_status = 'waiting' THEN -nextval('requeue_order') ELSE queue_order END
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token;
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, attempt, claim_token, station, box, what, result, capcodes,
                        firmware, backup_file)
    VALUES (p_plan, p_row, r.plan_row, r.attempts, p_token, r.station, r.box, p_end, coalesce(p_result, ''),
            coalesce(p_capcodes, ''), coalesce(p_firmware, ''), coalesce(p_backup_file, ''));
END $$;

-- A claim given back before anything was written (the run closes, the box
-- does not answer): a taken row goes to the front for any box; a row in
-- doubt that could not be read back stays in doubt, for its box again.
CREATE OR REPLACE FUNCTION vx420.row_give_back(p_plan bigint, p_row integer, p_token bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_changed integer;
BEGIN
    SELECT * INTO r FROM plan_rows
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token AND station = session_user
       AND (status = 'taken' OR (status = 'in doubt' AND reading_back))
       FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    IF r.status = 'taken' THEN
        UPDATE plan_rows
           SET status = 'waiting', station = NULL, box = NULL, claim_token = NULL, lease_until = NULL,
               queue_order = -nextval('requeue_order')
         WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token;
    ELSE
        UPDATE plan_rows SET claim_token = NULL, reading_back = false, lease_until = NULL
         WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token;
    END IF;
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, claim_token, station, box, what)
    VALUES (p_plan, p_row, r.plan_row, p_token, r.station, r.box,
            CASE WHEN r.status = 'taken' THEN 'given back' ELSE 'read back in vain' END);
END $$;

-- A row in doubt, settled by its box after reading the pager back: held by
-- pager (written again onto that same pager, under the same claim), not on
-- pager (back to the front of the queue), set aside (the same, the record
-- saying the pager was set aside).
CREATE OR REPLACE FUNCTION vx420.row_settle(p_plan bigint, p_row integer, p_token bigint, p_how text,
                                            p_note text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_changed integer;
BEGIN
    IF p_how IS NULL OR p_how NOT IN ('held by pager', 'not on pager', 'set aside') THEN
        PERFORM refuse('22023', format('a row in doubt is settled held by pager, not on pager or set aside, not %s',
                                       coalesce(p_how, 'without a word')));
    END IF;
    SELECT * INTO r FROM plan_rows
     WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token AND station = session_user
       AND status = 'in doubt' AND reading_back
       FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    IF p_how = 'held by pager' THEN
        UPDATE plan_rows SET status = 'taken', reading_back = false, lease_until = lease_end(p_plan)
         WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token;
    ELSE
        UPDATE plan_rows
           SET status = 'waiting', station = NULL, box = NULL, claim_token = NULL, lease_until = NULL,
               reading_back = false, last_reason = coalesce(p_note, ''), queue_order = -nextval('requeue_order')
         WHERE plan_id = p_plan AND row_index = p_row AND claim_token = p_token;
    END IF;
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse_claim(p_plan, p_row);
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, attempt, claim_token, station, box, what, result)
    VALUES (p_plan, p_row, r.plan_row, r.attempts, p_token, r.station, r.box, p_how, coalesce(p_note, ''));
END $$;

-- The technician set the pager of a row in doubt aside without reading it.
-- The pager is at the station it was written on: only that station gives
-- it up, and not while one of its boxes reads it back.
CREATE OR REPLACE FUNCTION vx420.row_give_up(p_plan bigint, p_row integer, p_note text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_changed integer;
BEGIN
    PERFORM lapse_leases(p_plan);
    SELECT * INTO r FROM plan_rows WHERE plan_id = p_plan AND row_index = p_row FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM refuse('VX001', format('there is no row %s in plan %s', p_row, p_plan));
    END IF;
    IF r.status <> 'in doubt' THEN
        PERFORM refuse('VX001', format('row %s is not in doubt', r.plan_row));
    END IF;
    IF r.station IS DISTINCT FROM session_user THEN
        PERFORM refuse('VX001', format('row %s is in doubt on %s at %s: its pager is there, and is set aside there',
                                       r.plan_row, r.box, r.station));
    END IF;
    IF r.reading_back AND r.lease_until >= now() THEN
        PERFORM refuse('VX001', format('row %s is being read back on %s', r.plan_row, r.box));
    END IF;
    UPDATE plan_rows
       SET status = 'waiting', station = NULL, box = NULL, claim_token = NULL, lease_until = NULL,
           reading_back = false, last_reason = coalesce(p_note, ''), queue_order = -nextval('requeue_order')
     WHERE plan_id = p_plan AND row_index = p_row AND status = 'in doubt';
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse('VX001', format('row %s is not in doubt', r.plan_row));
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, attempt, station, box, what, result)
    VALUES (p_plan, p_row, r.plan_row, r.attempts, r.station, r.box, 'set aside', coalesce(p_note, ''));
END $$;

-- A row in the stations' programming log.
CREATE OR REPLACE FUNCTION vx420.log_append(p_plan text, p_date_time timestamptz, p_operation text, p_port text,
                                            p_result text, p_firmware text, p_type text, p_capcodes text,
                                            p_frequency text, p_table_file text, p_backup_file text,
                                            p_duration_ms bigint, p_label text, p_plan_row integer,
                                            p_rehearsal boolean DEFAULT false) RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    v_plan bigint;
    v_id bigint;
BEGIN
    IF coalesce(p_operation, '') = '' THEN
        PERFORM refuse('22023', 'a log row names its operation');
    END IF;
    IF p_plan IS NOT NULL THEN
        SELECT id INTO v_plan FROM plans WHERE name = p_plan;
        IF NOT FOUND THEN
            PERFORM refuse('VX003', format('there is no plan named %s on the server', p_plan));
        END IF;
    END IF;
    INSERT INTO log_rows (station, plan_id, date_time, operation, port, result, firmware, type, capcodes, frequency,
                          table_file, backup_file, duration_ms, label, plan_row, rehearsal)
    VALUES (session_user, v_plan, p_date_time, p_operation, coalesce(p_port, ''), coalesce(p_result, ''),
            coalesce(p_firmware, ''), coalesce(p_type, ''), coalesce(p_capcodes, ''), coalesce(p_frequency, ''),
            coalesce(p_table_file, ''), coalesce(p_backup_file, ''), coalesce(p_duration_ms, 0),
            coalesce(p_label, ''), coalesce(p_plan_row, 0), coalesce(p_rehearsal, false))
    RETURNING id INTO v_id;
    RETURN v_id;
END $$;

-- A supervisor pushes a plan: its base table and plan file as they are, and
-- its rows (the plan's row numbers and labels, as the program read them).
-- A name once used is refused: a plan whose rows went to pagers is never
-- replaced.
CREATE OR REPLACE FUNCTION vx420.plan_push(p_name text, p_base_table bytea, p_plan_csv bytea, p_plan_rows integer[],
                                           p_labels text[], p_lease_seconds integer, p_tries integer) RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    v_plan bigint;
BEGIN
    IF coalesce(p_name, '') = '' THEN
        PERFORM refuse('22023', 'a plan needs a name');
    END IF;
    IF p_base_table IS NULL OR p_plan_csv IS NULL THEN
        PERFORM refuse('22023', 'a plan needs its base table and its plan file');
    END IF;
    IF coalesce(cardinality(p_plan_rows), 0) = 0 OR cardinality(p_plan_rows) <> coalesce(cardinality(p_labels), -1) THEN
        PERFORM refuse('22023', 'a plan needs at least one row, and a label (maybe empty) for each');
    END IF;
    BEGIN
        INSERT INTO plans (name, base_table, base_sha256, plan_csv, plan_sha256, lease_seconds, tries, pushed_by)
        VALUES (p_name, p_base_table, sha256(p_base_table), p_plan_csv, sha256(p_plan_csv),
                coalesce(p_lease_seconds, 120), coalesce(p_tries, 3), session_user)
        RETURNING id INTO v_plan;
    EXCEPTION WHEN unique_violation THEN
        PERFORM refuse('VX002', format('a plan named %s is on the server already; a plan is never replaced once '
                                       'pushed (its rows may be in pagers): push this one under a name of its own',
                                       p_name));
    END;
    INSERT INTO plan_rows (plan_id, row_index, plan_row, label, queue_order)
    SELECT v_plan, i - 1, p_plan_rows[i], coalesce(p_labels[i], ''), i - 1
      FROM generate_subscripts(p_plan_rows, 1) AS i;
    RETURN v_plan;
END $$;

-- A supervisor settles a row by hand: done (its pager holds it, as seen
-- there), release (back to the front of the queue, its failures forgotten)
-- or skip (left failed: no pager of this plan gets it). A row done stays
-- done; a row being written is settled once its end is recorded or its
-- lease has run out.
CREATE OR REPLACE FUNCTION vx420.row_settle_admin(p_plan bigint, p_row integer, p_how text, p_note text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
DECLARE
    r plan_rows%ROWTYPE;
    v_changed integer;
BEGIN
    IF p_how IS NULL OR p_how NOT IN ('done', 'release', 'skip') THEN
        PERFORM refuse('22023', format('a supervisor settles a row done, release or skip, not %s',
                                       coalesce(p_how, 'without a word')));
    END IF;
    PERFORM lapse_leases(p_plan);
    SELECT * INTO r FROM plan_rows WHERE plan_id = p_plan AND row_index = p_row FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM refuse('VX001', format('there is no row %s in plan %s', p_row, p_plan));
    END IF;
    IF r.status = 'done' THEN
        PERFORM refuse('VX001', format('row %s is done: its pager holds it, and no other pager gets it', r.plan_row));
    END IF;
    IF r.status = 'writing' THEN
        PERFORM refuse('VX001', format('row %s is being written on %s at %s: settle it once its end is recorded '
                                       'or its lease has run out', r.plan_row, r.box, r.station));
    END IF;
    IF p_how = 'done' THEN
        UPDATE plan_rows
           SET status = 'done', claim_token = NULL, lease_until = NULL, reading_back = false,
               last_reason = coalesce(p_note, '')
         WHERE plan_id = p_plan AND row_index = p_row;
    ELSIF p_how = 'release' THEN
        UPDATE plan_rows
           SET status = 'waiting', station = NULL, box = NULL, claim_token = NULL, lease_until = NULL,
               reading_back = false, failures = 0, last_reason = coalesce(p_note, ''),
               queue_order = -nextval('requeue_order')
         WHERE plan_id = p_plan AND row_index = p_row;
    ELSE
        UPDATE plan_rows
           SET status = 'failed', claim_token = NULL, lease_until = NULL, reading_back = false,
               last_reason = coalesce(p_note, '')
         WHERE plan_id = p_plan AND row_index = p_row;
    END IF;
    GET DIAGNOSTICS v_changed = ROW_COUNT;
    IF v_changed <> 1 THEN
        PERFORM refuse('VX001', format('there is no row %s in plan %s', p_row, p_plan));
    END IF;
    INSERT INTO events (plan_id, row_index, plan_row, attempt, claim_token, station, box, what, result)
    VALUES (p_plan, p_row, r.plan_row, CASE WHEN r.status = 'in doubt' THEN r.attempts END, r.claim_token,
            r.station, r.box,
            CASE p_how WHEN 'done' THEN 'done by supervisor' WHEN 'release' THEN 'released by supervisor'
                       ELSE 'skipped by supervisor' END,
            coalesce(p_note, ''));
END $$;

CREATE OR REPLACE FUNCTION vx420.plan_events(p_plan bigint, p_after bigint)
RETURNS SETOF vx420.events
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT * FROM vx420.events WHERE plan_id = p_plan AND id > coalesce(p_after, 0) ORDER BY id
$$;

CREATE OR REPLACE FUNCTION vx420.log_read(p_after bigint, p_limit integer)
RETURNS SETOF vx420.log_rows
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = vx420, pg_temp AS $$
    SELECT * FROM vx420.log_rows WHERE id > coalesce(p_after, 0) ORDER BY id LIMIT p_limit
$$;
)SQL";

// Who may call what: nobody may touch a table; PUBLIC may call nothing; a
// station may work its rows, read plans and append to the log; a
// supervisor may do the same, push plans, settle any row and read every
// record. The internal functions (refuse, lapse_leases, ...) are called by
// the others only.
const Sql rights = R"SQL(
REVOKE ALL ON ALL TABLES IN SCHEMA vx420 FROM PUBLIC, vx420_station, vx420_supervisor;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA vx420 FROM PUBLIC, vx420_station, vx420_supervisor;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA vx420 FROM PUBLIC, vx420_station, vx420_supervisor;
GRANT USAGE ON SCHEMA vx420 TO vx420_station, vx420_supervisor;
GRANT EXECUTE ON FUNCTION
    vx420.schema_version(),
    vx420.plan_list(),
    vx420.plan_open(text),
    vx420.plan_rows(bigint),
    vx420.plan_attempts(bigint),
    vx420.row_take(bigint, text),
    vx420.row_mark_writing(bigint, integer, bigint),
    vx420.row_renew(bigint, integer, bigint),
    vx420.row_end(bigint, integer, bigint, text, text, text, text, text),
    vx420.row_give_back(bigint, integer, bigint),
    vx420.row_settle(bigint, integer, bigint, text, text),
    vx420.row_give_up(bigint, integer, text),
    vx420.log_append(text, timestamptz, text, text, text, text, text, text, text, text, text, bigint, text, integer,
                     boolean)
    TO vx420_station, vx420_supervisor;
GRANT EXECUTE ON FUNCTION
    vx420.plan_push(text, bytea, bytea, integer[], text[], integer, integer),
    vx420.row_settle_admin(bigint, integer, text, text),
    vx420.plan_events(bigint, bigint),
    vx420.log_read(bigint, integer)
    TO vx420_supervisor;
)SQL";

// Names the work in every error that init_schema hands back through store_error.
const QString what_init = "set up the plan schema";

}  // namespace

// Compares a database's recorded version with this program's. Example with plan_schema_version 3:
// 4 gives a Refused error, 2 gives a Record error, and 3 gives nothing.
StoreStatus schema_misfit(int database_version) {
    if (database_version > plan_schema_version)
        return StoreError{StoreError::Kind::Refused,
                          QString("The plan schema in this database is version %1, newer than this program's "
                                  "version %2: it follows rules this program does not know. Use a program as "
                                  "new as the one that set it up.")
                              .arg(database_version)
                              .arg(plan_schema_version)};
    // Record kind, with the advice that running the set-up again brings the database forward,
    // since init_schema applies every missing step from the recorded version up.
    if (database_version < plan_schema_version)
        return StoreError{StoreError::Kind::Record,
                          QString("The plan schema in this database is version %1, older than this program's "
                                  "version %2: the database's owner upgrades it first (setting the schema up "
                                  "again does).")
                              .arg(database_version)
                              .arg(plan_schema_version)};
    return std::nullopt;
}

// Runs the whole set-up in one transaction: read the recorded version, apply the missing steps up
// to up_to, make the roles, and at the full version install the functions and rights. Any failure
// rolls everything back, so a database ends at its old version or the new one, never between. The
// connection must not already be in a transaction: BEGIN would then only warn, and the final
// COMMIT or a ROLLBACK would end the caller's transaction.
std::variant<SchemaSetUp, StoreError> init_schema(pg::Connection& conn, int up_to) {
    // Read before any statement, so every error can name the login even if the connection drops
    // partway.
    const QString login = conn.login();
    // Every failure after BEGIN goes through here. ROLLBACK comes first, which releases the
    // advisory lock and undoes any partial step; then the pg error is mapped with the login and
    // what_init.
    auto failed = [&](const pg::Error& e) {
        // ROLLBACK also ends the aborted state a failed statement leaves, in which the server
        // would refuse every later statement on this connection.
        conn.run("ROLLBACK");
        return store_error(e, login, what_init);
    };
    // A failed BEGIN left nothing open, so it is mapped without a ROLLBACK. Once BEGIN succeeds,
    // the advisory lock taken next is held until COMMIT or ROLLBACK. A second set-up therefore
    // waits, then reads the version the first one wrote.
    if (auto e = conn.run("BEGIN")) return store_error(*e, login, what_init);
    // Two set-ups at once would both find the schema missing.
    if (auto e = conn.run("SELECT pg_advisory_xact_lock(4204200001)")) return failed(*e);
    // When the schema is missing, done.from keeps its default from SchemaSetUp; version_1 then
    // inserts version 0, and the loop sets it to 1 right after.
    SchemaSetUp done;
    // to_regclass yields NULL rather than an error for a missing table, so this check never aborts
    // the transaction.
    auto found = conn.exec("SELECT to_regclass('vx420.schema_version') IS NOT NULL");
    // If the connection drops after BEGIN, the next exec's ensure reconnects and reports the lost
    // transaction as an error. The set-up stops here instead of carrying on outside any
    // transaction.
    if (auto* e = std::get_if<pg::Error>(&found)) return failed(*e);
    if (std::get<pg::Result>(found).flag(0, 0)) {
        auto version = conn.exec("SELECT version FROM vx420.schema_version");
        if (auto* e = std::get_if<pg::Error>(&version)) return failed(*e);
        // The one_row key is a boolean that must be true, so schema_version holds at most one row,
        // and row 0 is the version.
        done.from = int(std::get<pg::Result>(version).number(0, 0));
    }
    // Refused before anything is changed; the ROLLBACK drops the transaction and the lock.
    if (done.from > plan_schema_version) {
        conn.run("ROLLBACK");
        // schema_misfit returns an error for every version above this program's, so the optional
        // holds one here.
        return *schema_misfit(done.from);
    }
    // Never below the current version and never above this program's. std::clamp needs done.from
    // not above plan_schema_version, which the check just before ensures. Example with
    // plan_schema_version 3: from 1 and up_to 99 give 3, applying steps[1] and steps[2]. From 2
    // and up_to 0 give 2, applying nothing, so a database is never moved down.
    up_to = std::clamp(up_to, done.from, plan_schema_version);
    // Each step and its version bump run in the same transaction. A failing step therefore leaves
    // the recorded version at its old value after the ROLLBACK.
    for (int v = done.from; v < up_to; ++v) {
        // Each step is one text of many statements, sent through run. version_1 makes the schema,
        // the version table, plans, plan_rows and events. It also adds triggers that make events
        // refuse UPDATE, DELETE and TRUNCATE through refuse_change and notify vx420_events on each
        // insert. version_2 adds log_rows with the same refusals. version_3 adds the rehearsal
        // column and drops the earlier plan_rows(bigint) and the 14-argument log_append, so the
        // functions text creates their current forms in their place.
        if (auto e = conn.run(steps[v])) return failed(*e);
        auto set = conn.exec("UPDATE vx420.schema_version SET version = $1, changed_at = now()", {v + 1});
        // A failed bump after a successful step still rolls the step back, so the version and the
        // schema never disagree.
        if (auto* e = std::get_if<pg::Error>(&set)) return failed(*e);
    }
    // Run at every set-up, whatever the version, and safe to repeat. Each role is created only
    // when missing, and a duplicate_object from a concurrent creation is swallowed. It also
    // revokes the schema from PUBLIC again.
    if (auto e = conn.run(roles)) return failed(*e);
    // The functions read and write columns of the latest version, such as log_rows.rehearsal from
    // version_3, so they and the rights go in only once every step has run. They are the only
    // entry point. Each runs as the schema owner on its own search path and takes the station from
    // session_user. Each changes a claimed row only when plan, row, token and station all match;
    // otherwise refuse_claim raises VX001.
    if (up_to == plan_schema_version) {
        // CREATE OR REPLACE rewrites every body on each run. A row goes from waiting to taken
        // (row_take, a fresh nonzero token, a lease of lease_seconds, 120 by default), then
        // writing, then done, failed or waiting again at row_end. A lapsed lease frees a taken row
        // but puts a writing row in doubt, for its own station's box to read back. Rows put back
        // get queue_order -nextval: with rows 0, 1, 2 at 0, 1, 2, giving back 1 and then 2 orders
        // them 2, 1, 0.
        if (auto e = conn.run(functions)) return failed(*e);
        // Runs after the functions because PostgreSQL grants EXECUTE on every new function to
        // PUBLIC. The REVOKE on all functions removes that, and the grants then open only the
        // listed ones, so lapse_leases, refuse and the other internal functions are reached only
        // from inside the granted ones. Stations get plan reading, the row functions and
        // log_append; supervisors also get plan_push, row_settle_admin, plan_events and log_read.
        // A rerun resets the grants to exactly this list.
        if (auto e = conn.run(rights)) return failed(*e);
    }
    // COMMIT ends the transaction and with it the advisory lock; a failed COMMIT is reported
    // without a further ROLLBACK.
    if (auto e = conn.run("COMMIT")) return store_error(*e, login, what_init);
    // Example: a database at 1 set up with up_to 3 returns from 1 and to 3. One already at 3
    // returns 3 and 3, having only rerun the roles, functions and rights.
    done.to = up_to;
    return done;
}

}  // namespace vx
