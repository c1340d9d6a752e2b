-- A report may name a meetup and a message only when the reporter is one of
-- the meetup's members and the message is of that meetup (or of one the
-- reporter is a member of, when no meetup is named): ids the reporter never
-- had access to are refused like any other invalid report.
create or replace function public.report_user(p_user uuid, p_reason text, p_details text, p_meetup uuid default null,
                                              p_message uuid default null) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  allowed integer := public.social_limit('reports_per_day', 10);
  message_meetup uuid;
begin
  if p_user is null or p_user = caller or not exists (select from auth.users u where u.id = p_user)
     or p_reason is null or p_reason not in ('spam', 'harassment', 'inappropriate', 'impersonation', 'other')
     or char_length(coalesce(p_details, '')) > 500 then
    return json_build_object('status', 'invalid');
  end if;
  if p_meetup is not null and not private.is_meetup_member(p_meetup, caller) then
    return json_build_object('status', 'invalid');
  end if;
  if p_message is not null then
    select m.meetup_id into message_meetup from public.meetup_messages m where m.id = p_message;
    if message_meetup is null or (p_meetup is not null and message_meetup <> p_meetup)
       or not private.is_meetup_member(message_meetup, caller) then
      return json_build_object('status', 'invalid');
    end if;
  end if;
  perform pg_advisory_xact_lock(hashtextextended('report:' || caller::text, 0));
  if (select count(*) from public.user_reports r
       where r.reporter_id = caller and r.created_at > now() - interval '1 day') >= allowed then
    return json_build_object('status', 'limit');
  end if;
  insert into public.user_reports (reporter_id, reported_id, reason, details, meetup_id, message_id)
  values (caller, p_user, p_reason, coalesce(p_details, ''), p_meetup, p_message);
  return json_build_object('status', 'sent');
end
$$;

-- The sign-in limit (code requests and code checks per caller address and
-- minute) is kept here, so that it holds across every gateway process on the
-- database rather than once per process.
create table private.auth_requests (
  caller text not null,
  at timestamptz not null default clock_timestamp()
);
create index auth_requests_caller_at on private.auth_requests (caller, at);
create index auth_requests_at on private.auth_requests (at);

-- Counts one request of the caller and says whether it is within p_limit a minute.
create function private.take_auth_request(p_caller text, p_limit integer) returns boolean
language plpgsql volatile security definer set search_path = '' as $$
begin
  perform pg_advisory_xact_lock(hashtextextended('auth-request:' || p_caller, 0));
  delete from private.auth_requests where at <= clock_timestamp() - interval '1 minute';
  if (select count(*) from private.auth_requests where caller = p_caller) >= p_limit then
    return false;
  end if;
  insert into private.auth_requests (caller) values (p_caller);
  return true;
end
$$;
revoke execute on function private.take_auth_request(text, integer) from public, anon, authenticated;
grant execute on function private.take_auth_request(text, integer) to service_role;
